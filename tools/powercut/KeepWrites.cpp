// Preloaded into the program by powercut.py's reference run: before each rename that puts a
// file in place, the content about to become that file is kept in $KIV_KEEP_WRITES as
// "<n>-<microseconds since the epoch>-<name>", and each file deleted is noted as an empty
// "<n>-<microseconds>-<name>.deleted", so that every version the program ever completes, and
// every file it ever removes, is known. Test tooling only; the program never loads it.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<unsigned> g_count{0};

// The record's path for `file`, or false when nothing is recorded.
bool RecordPath(const char* file, const char* suffix, char (&path)[4096]) {
    const char* dir = std::getenv("KIV_KEEP_WRITES");
    if (dir == nullptr) return false;
    const char* name = std::strrchr(file, '/');
    name = name == nullptr ? file : name + 1;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long micros = static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    std::snprintf(path, sizeof path, "%s/%06u-%lld-%s%s", dir, g_count++, micros, name, suffix);
    return true;
}

void NoteDeleted(const char* file) {
    char path[4096];
    if (!RecordPath(file, ".deleted", path)) return;
    const int out = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out >= 0) close(out);
}

void Keep(const char* from, const char* to) {
    char path[4096];
    if (!RecordPath(to, "", path)) return;
    const int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return;
    const int out = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out >= 0) {
        char buffer[65536];
        ssize_t got = 0;
        while ((got = read(in, buffer, sizeof buffer)) > 0) {
            if (write(out, buffer, static_cast<size_t>(got)) != got) break;
        }
        close(out);
    }
    close(in);
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
    using RenameFunction = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<RenameFunction>(dlsym(RTLD_NEXT, "rename"));
    Keep(from, to);
    return real(from, to);
}

extern "C" int unlink(const char* file) {
    using UnlinkFunction = int (*)(const char*);
    static const auto real = reinterpret_cast<UnlinkFunction>(dlsym(RTLD_NEXT, "unlink"));
    const int result = real(file);
    if (result == 0) NoteDeleted(file);
    return result;
}

extern "C" int remove(const char* file) {
    using RemoveFunction = int (*)(const char*);
    static const auto real = reinterpret_cast<RemoveFunction>(dlsym(RTLD_NEXT, "remove"));
    const int result = real(file);
    if (result == 0) NoteDeleted(file);
    return result;
}
