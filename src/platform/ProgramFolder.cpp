/*
 * Maps the game's data paths onto real files across a read-only data root and a writable user
 * root. Every public call first splits a path into components with Components. Reads try UserFile
 * and then the data root. Writes go through ResolveForWrite, which creates folders and keeps links
 * inside the user root. Each real folder's listing is cached in m_index, kept current by Remember
 * and Forget, so case-blind lookups list a folder once until Rescan. Writes the disk refuses are
 * held in m_memory, which reads consult before the disk.
 */
#include "platform/ProgramFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/Diagnostics.h"
#include "util/TextCompare.h"

namespace fs = std::filesystem;

namespace kiv {

// The flush after every write moves the text out of the stdio buffer at once. The result is false
// when nothing is open, when fewer bytes were taken than given, or when the flush fails.
bool OutputFile::Write(std::string_view text) {
    if (m_file == nullptr) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), m_file) == text.size();
    return std::fflush(m_file) == 0 && ok;
}

void OutputFile::Close() {
    if (m_file != nullptr) std::fclose(m_file);
    // Clearing the pointer makes a second Close, including the destructor's, do nothing, and makes
    // later Writes return false.
    m_file = nullptr;
}

ProgramFolder::ProgramFolder(std::string dataRoot, std::string userRoot)
    : m_dataRoot(std::move(dataRoot)), m_userRoot(std::move(userRoot)), m_rename(::rename) {
    // Only a user root equal to the shared temporary-folder path is marked for the ownership check
    // that UserBase runs before first use.
    m_sharedRoot = !m_userRoot.empty() && m_userRoot == SharedTempUserRoot();
}

namespace {

// Both slashes count, so backslashed game paths and POSIX paths split the same way.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Strips `root` from the front of `path`, ignoring case, when it is followed by a separator
// or nothing ("/a/data" must not match "/a/data2\x").
bool StripRoot(std::string_view& path, std::string_view root) {
    while (!root.empty() && IsSeparator(root.back())) root.remove_suffix(1);
    if (root.empty() || !StartsWithNoCase(path, root)) return false;
    // The root must end at a component boundary. For example, root "/a/data" strips "/A/Data\Info"
    // to "\Info", since the character after it is '\\'. It does not strip "/a/data2\x", since '2'
    // follows.
    if (path.size() > root.size() && !IsSeparator(path[root.size()])) return false;
    path.remove_prefix(root.size());
    return true;
}

std::string Describe(const fs::path& p) { return p.string(); }

// The real path of an existing file or folder, links and all resolved; "" when there is none.
std::string RealPath(const fs::path& p) {
    // Given nullptr, realpath allocates its result, which is copied into a string and then
    // released with free.
    char* real = ::realpath(p.c_str(), nullptr);
    if (real == nullptr) return "";
    std::string result(real);
    std::free(real);
    return result;
}

bool Below(const std::string& path, const std::string& folder) {
    // The root "/" needs its own case: for "/x", the character after the folder's one byte is 'x',
    // not '/', so the general test would fail. Elsewhere whole components are compared, so with
    // folder "/h/k", both "/h/k/x" and "/h/k" are below it but "/h/kx" is not.
    if (folder == "/") return !path.empty() && path[0] == '/';
    return path == folder ||
           (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

// A folder only this user can change: theirs, and not writable by group or others.
bool PrivateFolder(const struct stat& st) {
    // The mask 022 covers the group and others write bits. The owner must be the effective user,
    // the one whose files the program creates.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

// Errors that say the folder as a whole takes no writes, rather than this one file.
bool FolderRefusesWrites(int error) {
    // Other errors, such as a full disk, are reported as a diagnostic about the one file rather
    // than the once-only notice.
    return error == EACCES || error == EPERM || error == EROFS || error == ENOTDIR;
}

// Writes all of `content`, through short writes; false (errno set) on the first failure.
bool WriteFully(int descriptor, std::string_view content) {
    while (!content.empty()) {
        const ssize_t done = ::write(descriptor, content.data(), content.size());
        // write may take fewer bytes than asked, so the rest is sent again. An interrupted call is
        // retried. A zero-byte write is turned into EIO so the caller always finds errno set.
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            if (done == 0) errno = EIO;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::string>> ProgramFolder::Components(std::string_view path) const {
    // A path that begins with the data root, or failing that the user root, is made relative to
    // it. Any other path, such as "\Info\screens.txt", is taken as already relative.
    if (!StripRoot(path, m_dataRoot)) StripRoot(path, m_userRoot);
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The loop runs one step past the end so the last component, which has no separator after it,
    // is cut off too. For example, "\Info\\.\a.txt" gives {"Info", "a.txt"}, with empty and "."
    // components dropped.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i])) continue;
        std::string_view part = path.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == ".") continue;
        // A ".." is never resolved against the component before it; it rejects the whole path.
        if (part == "..") {
            ReportDiagnostic("Path leaves the program folder: " + std::string(path));
            return std::nullopt;
        }
        parts.emplace_back(part);
    }
    return parts;
}

// Lists a folder once and caches it until Rescan. A folder that cannot be listed (or does not
// exist yet) is cached as empty, which is why UserBase erases the user root's entry after creating
// it.
ProgramFolder::FolderIndex& ProgramFolder::IndexOf(const fs::path& folder) {
    auto found = m_index.find(folder.string());
    if (found != m_index.end()) return found->second;

    FolderIndex& index = m_index[folder.string()];
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        index.names[ToLowerAscii(name)].push_back(std::move(name));
    }
    // Sorting makes names.front() a fixed, byte-ordered fallback for Match. Groups of two or more
    // are reported only when the folder is first indexed.
    for (auto& [folded, names] : index.names) {
        std::sort(names.begin(), names.end());
        if (names.size() < 2) continue;
        std::string list;
        for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
        ReportDiagnostic("Folder " + Describe(folder) +
                         " holds names that differ only in letter case: " + list +
                         " (an exact match wins, else " + names.front() + ")");
    }
    return index;
}

// An exact spelling wins; otherwise the first in sorted order is used. For example, a folder
// holding "Save.dat" and "SAVE.DAT" answers "save.dat" with "SAVE.DAT", because 'A' sorts before
// 'a'.
std::optional<std::string> ProgramFolder::Match(const fs::path& folder, const std::string& name) {
    FolderIndex& index = IndexOf(folder);
    auto found = index.names.find(ToLowerAscii(name));
    if (found == index.names.end() || found->second.empty()) return std::nullopt;
    const std::vector<std::string>& names = found->second;
    auto exact = std::find(names.begin(), names.end(), name);
    return exact != names.end() ? *exact : names.front();
}

// Matches one component per folder, each in that folder's own index. One missing name ends the
// walk with nothing, and the path built keeps the spelling found on disk.
std::optional<fs::path> ProgramFolder::Resolve(const fs::path& root,
                                               const std::vector<std::string>& parts) {
    fs::path current = root;
    for (const std::string& part : parts) {
        std::optional<std::string> real = Match(current, part);
        if (!real) return std::nullopt;
        current /= *real;
    }
    return current;
}

std::optional<fs::path> ProgramFolder::Locate(std::string_view path) {
    std::optional<std::vector<std::string>> parts = Components(path);
    if (!parts) return std::nullopt;
    return Locate(*parts);
}

std::optional<fs::path> ProgramFolder::Locate(const std::vector<std::string>& parts) {
    if (std::optional<fs::path> real = UserFile(parts)) return real;
    // The user root wins. The data root answers only with a regular file, so an empty path or a
    // folder named like the file locates nothing.
    if (parts.empty() || m_dataRoot.empty()) return std::nullopt;
    std::optional<fs::path> real = Resolve(m_dataRoot, parts);
    std::error_code ec;
    if (real && fs::is_regular_file(*real, ec)) return real;
    return std::nullopt;
}

bool ProgramFolder::Exists(std::string_view path) {
    std::optional<std::vector<std::string>> parts = Components(path);
    if (!parts) return false;
    // A write held in memory counts as existing even when no file on disk has that name.
    return m_memory.contains(MemoryKey(*parts)) || Locate(*parts).has_value();
}

bool ProgramFolder::InUserRoot(std::string_view path) {
    std::optional<std::vector<std::string>> parts = Components(path);
    if (!parts) return false;
    // Like Exists, but a shipped file in the data root does not count.
    return m_memory.contains(MemoryKey(*parts)) || UserFile(*parts).has_value();
}

std::optional<fs::path> ProgramFolder::UserFile(const std::vector<std::string>& parts) {
    // UserBase(false) neither creates the user root nor reports that it is missing. A matched file
    // counts only when its real path, links resolved, lies below the root's real path.
    if (parts.empty() || !UserBase(false)) return std::nullopt;
    std::optional<fs::path> real = Resolve(m_userRoot, parts);
    std::error_code ec;
    if (!real || !fs::is_regular_file(*real, ec) || !Inside(*real)) return std::nullopt;
    return real;
}

// For example, {"Info","Screens.txt"} gives "\info\screens.txt", so differently cased spellings of
// one path share one held write.
std::string ProgramFolder::MemoryKey(const std::vector<std::string>& parts) {
    std::string key;
    for (const std::string& part : parts) key += "\\" + ToLowerAscii(part);
    return key;
}

std::optional<std::string> ProgramFolder::UserBase(bool create) {
    // The real path is cached in m_userReal once found; until then every call checks again. A
    // refusal recorded in m_userRefused stops all later attempts for the run.
    if (!m_userReal.empty()) return m_userReal;
    if (m_userRoot.empty() || m_userRefused) return std::nullopt;
    if (m_sharedRoot) {
        // The shared temporary root is checked before anything is created in it or followed
        // through it. The check may switch m_userRoot to a private folder.
        if (!TrustSharedRoot()) return std::nullopt;
        m_sharedRoot = false;  // checked, and the folder in use is private
    }
    struct stat st {};
    // lstat does not follow a link, so a link at the root is seen and judged below rather than
    // followed unchecked.
    if (::lstat(m_userRoot.c_str(), &st) != 0) {
        // Any error but a missing folder, such as EACCES on a parent, means the root cannot be
        // used; this is told once.
        if (errno != ENOENT) {
            TellUnwritable(std::strerror(errno));
            return std::nullopt;
        }
        if (!create) return std::nullopt;
        std::error_code ec;
        fs::create_directories(m_userRoot, ec);
        if (ec) {
            TellUnwritable(ec.message());
            return std::nullopt;
        }
        // The index may hold an empty listing cached before the folder existed. Dropping it makes
        // the next lookup list the new folder.
        m_index.erase(m_userRoot);
        if (::lstat(m_userRoot.c_str(), &st) != 0) return std::nullopt;
    }
    if (S_ISLNK(st.st_mode)) {
        // A link the user made to their own folder elsewhere is followed; one to a folder
        // others can change is not, since the saved game and the lock would live there.
        struct stat target {};
        if (::stat(m_userRoot.c_str(), &target) != 0 || !PrivateFolder(target)) {
            m_userRefused = true;
            ReportNotice("The user folder " + m_userRoot +
                         " is a link to a folder that is not this user's own private folder; "
                         "it is not used, and the game plays on from memory: settings and the "
                         "saved game are not kept after it ends");
            return std::nullopt;
        }
    } else if (!S_ISDIR(st.st_mode)) {
        TellUnwritable("it is not a folder");
        return std::nullopt;
    }
    // This real path is what Inside compares against, so under a followed root link, files are
    // judged against the link's target.
    m_userReal = RealPath(m_userRoot);
    if (m_userReal.empty()) return std::nullopt;
    return m_userReal;
}

// The shared name can be created first by any user, so it is used only when it is this user's own
// private folder. Otherwise mkdtemp makes a fresh private folder with a random suffix, and
// m_userRoot switches to it for this run. If that also fails, m_userRefused makes UserBase give up
// for the rest of the run.
bool ProgramFolder::TrustSharedRoot() {
    struct stat st {};
    if (::lstat(m_userRoot.c_str(), &st) != 0 && errno == ENOENT) {
        // Made private from the start; someone quicker makes it exist, which the check
        // below sees.
        if (::mkdir(m_userRoot.c_str(), 0700) == 0 || errno == EEXIST) {
            // A zeroed stat fails PrivateFolder because its mode is not a folder, so a folder that
            // cannot be seen leads to mkdtemp.
            if (::lstat(m_userRoot.c_str(), &st) != 0) std::memset(&st, 0, sizeof st);
        }
    }
    // The stat came from lstat, so a link here is not private even when it leads to a private
    // folder.
    if (PrivateFolder(st)) return true;
    std::string own = m_userRoot + "-XXXXXX";
    if (::mkdtemp(own.data()) == nullptr) {
        m_userRefused = true;
        ReportNotice("The folder " + m_userRoot +
                     " is not this user's own private folder, and no private one can be made (" +
                     std::strerror(errno) + "); the game plays on from memory");
        return false;
    }
    ReportNotice("The folder " + m_userRoot +
                 " is not this user's own private folder; this run keeps its files in " + own +
                 " instead");
    m_userRoot = own;
    return true;
}

bool ProgramFolder::Inside(const fs::path& file) {
    // Both sides are real paths. A file whose link leads elsewhere fails Below and is refused. So
    // does one whose real path cannot be found, since RealPath gives "", and so does any file when
    // the user root is unusable.
    std::optional<std::string> base = UserBase(false);
    if (base && Below(RealPath(file), *base)) return true;
    Refuse(file);
    return false;
}

void ProgramFolder::Refuse(const fs::path& file) {
    // m_refused holds each refused path once, so a link looked at on every read is reported only
    // the first time.
    if (!m_refused.insert(file.string()).second) return;
    ReportDiagnostic("Refusing " + Describe(file) +
                     ": it is a link that leads out of the user folder " + m_userRoot);
}

void ProgramFolder::TellUnwritable(const std::string& why) {
    // Told once per ProgramFolder. Later failures still fall back to memory without repeating the
    // notice.
    if (m_toldUnwritable) return;
    m_toldUnwritable = true;
    ReportNotice("The user folder " + m_userRoot + " cannot be written (" + why +
                 "); the game plays on from memory: settings and the saved game are not kept "
                 "after it ends");
}

std::optional<std::string> ProgramFolder::ReadAll(std::string_view path) {
    std::optional<std::vector<std::string>> parts = Components(path);
    if (!parts) return std::nullopt;
    auto held = m_memory.find(MemoryKey(*parts));
    // A held write wins over the disk, which still has the older content the failed write left in
    // place.
    if (held != m_memory.end()) return held->second;
    std::optional<fs::path> real = Locate(*parts);
    if (!real) return std::nullopt;
    std::FILE* file = std::fopen(real->c_str(), "rb");
    if (file == nullptr) {
        ReportDiagnostic("Cannot read " + Describe(*real) + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, n);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        ReportDiagnostic("Cannot read " + Describe(*real));
        return std::nullopt;
    }
    return content;
}

// The user root's path for `parts`: existing folders and files are matched ignoring case
// (so "personalize.txt" rewrites an existing "Personalize.txt"); missing names take the
// data root's spelling where it has one. Missing folders are created. A link on the way is
// followed only when it stays inside the user root; the path returned is then the real one.
std::optional<fs::path> ProgramFolder::ResolveForWrite(const std::vector<std::string>& parts) {
    // UserBase(true) may create the root. The loop then walks the user tree and the shipped tree
    // side by side.
    if (parts.empty() || !UserBase(true)) return std::nullopt;
    fs::path user = m_userRoot;
    std::error_code ec;
    std::optional<fs::path> data =
        m_dataRoot.empty() ? std::nullopt : std::optional<fs::path>(m_dataRoot);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::optional<std::string> name = Match(user, parts[i]);
        std::optional<std::string> shipped = data ? Match(*data, parts[i]) : std::nullopt;
        // The shipped tree is followed only while it has every component so far. For example,
        // {"Info","Screens.txt"}, with shipped "INFO/screens.txt" and no user copy, creates user
        // "INFO" and targets "INFO/screens.txt"; a shipped tree lacking "Info" leaves both names
        // as given.
        data = shipped ? std::optional<fs::path>(*data / *shipped) : std::nullopt;
        bool last = i + 1 == parts.size();
        if (!name) {
            name = shipped ? *shipped : parts[i];
            if (!last) {
                fs::create_directory(user / *name, ec);
                if (ec) {
                    if (FolderRefusesWrites(ec.value())) {
                        TellUnwritable(ec.message());
                    } else {
                        ReportDiagnostic("Cannot create " + Describe(user / *name) + ": " +
                                         ec.message());
                    }
                    return std::nullopt;
                }
                // Adds the new folder to its parent's cached index, so later lookups match it
                // without a rescan.
                Remember(user / *name);
            }
        } else if (!last && !Inside(user / *name)) {
            return std::nullopt;
        }
        user /= *name;
    }
    struct stat st {};
    if (::lstat(user.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Written through to its target when that is inside; a link to nowhere leads nowhere.
        std::string real = RealPath(user);
        if (real.empty() || !Inside(user)) {
            if (real.empty()) Refuse(user);
            return std::nullopt;
        }
        // The real path is returned, so Write's temporary file and rename replace the target file
        // while the link itself stays as it is.
        return fs::path(real);
    }
    return user;
}

std::optional<fs::path> ProgramFolder::PrepareWrite(std::string_view path) {
    // Resolves and creates folders exactly as a write would, but leaves opening the file to the
    // caller.
    std::optional<std::vector<std::string>> parts = Components(path);
    if (!parts) return std::nullopt;
    return ResolveForWrite(*parts);
}

void ProgramFolder::Remember(const fs::path& file) {
    auto found = m_index.find(file.parent_path().string());
    // Keeps the cached index in step with a name the program made, sorted as IndexOf sorts it, so
    // Match's fallback stays the same.
    if (found == m_index.end()) return;  // indexed when first looked at
    std::string name = file.filename().string();
    std::vector<std::string>& names = found->second.names[ToLowerAscii(name)];
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
        std::sort(names.begin(), names.end());
    }
}

void ProgramFolder::Forget(const fs::path& file) {
    auto found = m_index.find(file.parent_path().string());
    if (found == m_index.end()) return;
    std::string name = file.filename().string();
    // Removes just this spelling. A group left empty is erased, so Match finds no entry rather
    // than an empty list.
    auto group = found->second.names.find(ToLowerAscii(name));
    if (group == found->second.names.end()) return;
    std::erase(group->second, name);
    if (group->second.empty()) found->second.names.erase(group);
}

bool ProgramFolder::WriteAll(std::string_view path, std::string_view content) {
    // Always durable; of the callers shown, Copy is the one that skips the fsync.
    return Write(path, content, true);
}

// Content goes to "<target>.tmp" and is renamed over the target only after every step succeeds, so
// the target holds the old bytes or the new ones. Any failure, including a refused path, holds the
// content in m_memory under the case-folded key; success drops any held copy.
bool ProgramFolder::Write(std::string_view path, std::string_view content, bool durable) {
    std::optional<std::vector<std::string>> parts = Components(path);
    if (!parts || parts->empty()) {
        ReportDiagnostic("Cannot write " + std::string(path));
        return false;
    }
    const std::string key = MemoryKey(*parts);
    // The reason was told where the path was refused.
    std::optional<fs::path> target = ResolveForWrite(*parts);
    if (!target) {
        m_memory[key] = content;
        return false;
    }
    fs::path temp = *target;
    temp += ".tmp";
    // Never through a link planted under the temporary name: a left-over file or link there
    // is removed (which touches no target) and the name made afresh.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int descriptor = ::open(temp.c_str(), flags, 0666);
    // After unlinking a left-over name, the second open must create it anew. If another process
    // recreates it in between, O_EXCL makes that open fail too.
    if (descriptor < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) {
        descriptor = ::open(temp.c_str(), flags, 0666);
    }
    if (descriptor < 0) {
        const int error = errno;
        if (FolderRefusesWrites(error)) {
            TellUnwritable(std::strerror(error));
        } else {
            ReportDiagnostic("Cannot write " + Describe(temp) + ": " + std::strerror(error));
        }
        m_memory[key] = content;
        return false;
    }
    bool ok = WriteFully(descriptor, content);
    // errno is saved at once, because fsync, close, unlink and the diagnostic's strerror may
    // overwrite it. The first failure is the one reported.
    int error = ok ? 0 : errno;
    if (ok && durable && ::fsync(descriptor) != 0) {
        ok = false;
        error = errno;
    }
    // A failed close can be the first word of a failed write (on network file systems).
    if (::close(descriptor) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // The temporary lies in the target's own folder, so the rename stays within one file system
    // and replaces the target in one step.
    if (ok && m_rename(temp.c_str(), target->c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        ReportDiagnostic("Cannot write " + Describe(*target) + ": " + std::strerror(error) +
                         "; the previous file is kept");
        m_memory[key] = content;
        return false;
    }
    // Dropping the held copy lets later reads see the disk again. Remember registers a name this
    // write created.
    m_memory.erase(key);
    Remember(*target);
    return true;
}

bool ProgramFolder::Delete(std::string_view path) {
    std::optional<std::vector<std::string>> parts = Components(path);
    if (!parts) return false;
    // The held write and the disk file are both removed. A held-only path counts as deleted, and a
    // shipped file in the data root is never touched, so reads find it again.
    const bool held = m_memory.erase(MemoryKey(*parts)) > 0;
    std::optional<fs::path> real = UserFile(*parts);
    // A refused link leading out of the user root is left in place, and the result only tells
    // whether a held write was dropped.
    if (!real) return held;
    std::error_code ec;
    // Unlinking needs no write permission on the file itself, so read-only files go too.
    if (!fs::remove(*real, ec)) {
        ReportDiagnostic("Cannot delete " + Describe(*real) + ": " + ec.message());
        return false;
    }
    Forget(*real);
    return true;
}

bool ProgramFolder::Copy(std::string_view from, std::string_view to) {
    // Read through both roots, so the source may be a shipped file or a user override.
    std::optional<std::string> content = ReadAll(from);
    if (!content) {
        ReportDiagnostic("Cannot copy " + std::string(from) + ": no such file");
        return false;
    }
    // A copy that is already there costs no write; a copy can always be made again from
    // its source, so it waits for no disk flush (a start copies a dozen scripts).
    if (InUserRoot(to) && ReadAll(to) == content) return true;
    return Write(to, *content, false);
}

std::unique_ptr<OutputFile> ProgramFolder::OpenOutput(std::string_view path, bool truncate) {
    // PrepareWrite checks the path and creates its folders; truncation or appending is then set on
    // the descriptor.
    std::optional<fs::path> target = PrepareWrite(path);
    if (!target) return nullptr;
    // The target was checked; a link put in its place since is not followed.
    const int descriptor =
        ::open(target->c_str(),
               O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND), 0666);
    // fdopen's mode matches the open flags. If it fails, no FILE owns the descriptor yet, so it is
    // closed here.
    std::FILE* file = descriptor < 0 ? nullptr : ::fdopen(descriptor, truncate ? "wb" : "ab");
    if (file == nullptr) {
        const int error = errno;
        if (descriptor >= 0) ::close(descriptor);
        if (FolderRefusesWrites(error)) {
            TellUnwritable(std::strerror(error));
        } else {
            ReportDiagnostic("Cannot open " + Describe(*target) + ": " + std::strerror(error));
        }
        return nullptr;
    }
    // Registers the name in case this open created the file.
    Remember(*target);
    return std::make_unique<OutputFile>(file);
}

namespace {

std::unique_ptr<ProgramFolder>& Installed() {
    // A function-local static, so the holder exists on first use. It stays empty until Folder or
    // InstallFolder fills it.
    static std::unique_ptr<ProgramFolder> folder;
    return folder;
}

}  // namespace

// Installing replaces and destroys the previous folder, so a reference from an earlier Folder call
// must not be kept across InstallFolder.
ProgramFolder& Folder() {
    if (!Installed())
        Installed() = std::make_unique<ProgramFolder>(KIV_DEFAULT_DATA_DIR, DefaultUserRoot());
    return *Installed();
}

void InstallFolder(std::unique_ptr<ProgramFolder> folder) { Installed() = std::move(folder); }

std::string DefaultUserRoot() {
    // Only absolute paths count: a relative one would move with the working folder.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/kivdoctor";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/kivdoctor";
    // With neither variable usable, the per-user name in the temporary folder is used; UserBase
    // checks it before use.
    return SharedTempUserRoot();
}

std::string SharedTempUserRoot() {
    std::error_code ec;
    // A failed lookup or a relative result falls back to "/tmp". The effective uid keeps users
    // apart by name, for example uid 1000 gives "/tmp/kivdoctor-1000", but the name proves
    // nothing, so ownership is checked by TrustSharedRoot.
    fs::path temp = fs::temp_directory_path(ec);
    if (ec || !temp.is_absolute()) temp = "/tmp";
    return (temp / ("kivdoctor-" + std::to_string(::geteuid()))).string();
}

}  // namespace kiv
