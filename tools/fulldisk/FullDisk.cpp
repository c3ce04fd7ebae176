// Preloaded into the program by the full-disk test: a disk with only $KIV_FULL_DISK_BYTES
// bytes left for files under the folder $KIV_FULL_DISK_DIR. A write() to such a file that
// does not fit writes what fits (a short write, as a filling disk gives); the next one fails
// with ENOSPC. Only plain write() calls are seen (stdio's own writes are not). Test tooling
// only; the program never loads it.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

WriteFunction RealWrite() {
    static const auto real = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
    return real;
}

std::atomic<long long> g_left{-1};  // -1: not read yet

long long Left() {
    long long left = g_left.load();
    if (left >= 0) return left;
    const char* bytes = std::getenv("KIV_FULL_DISK_BYTES");
    left = bytes == nullptr ? 0 : std::atoll(bytes);
    long long unset = -1;
    g_left.compare_exchange_strong(unset, left);
    return g_left.load();
}

// True when the descriptor is a file under the watched folder.
bool Watched(int descriptor) {
    const char* folder = std::getenv("KIV_FULL_DISK_DIR");
    if (folder == nullptr || folder[0] == '\0') return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[4096];
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) return false;
    path[length] = '\0';
    const size_t size = std::strlen(folder);
    return std::strncmp(path, folder, size) == 0 && path[size] == '/';
}

}  // namespace

extern "C" ssize_t write(int descriptor, const void* buffer, size_t count) {
    if (count == 0 || !Watched(descriptor)) return RealWrite()(descriptor, buffer, count);
    const long long left = Left();
    if (left <= 0) {
        errno = ENOSPC;
        return -1;
    }
    const size_t fits = static_cast<size_t>(left) < count ? static_cast<size_t>(left) : count;
    const ssize_t done = RealWrite()(descriptor, buffer, fits);
    if (done > 0) g_left.fetch_sub(done);
    return done;
}
