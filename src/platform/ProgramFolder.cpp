#include "platform/ProgramFolder.h"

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

bool OutputFile::Write(std::string_view text) {
    if (m_file == nullptr) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), m_file) == text.size();
    return std::fflush(m_file) == 0 && ok;
}

void OutputFile::Close() {
    if (m_file != nullptr) std::fclose(m_file);
    m_file = nullptr;
}

ProgramFolder::ProgramFolder(std::string dataRoot, std::string userRoot)
    : m_dataRoot(std::move(dataRoot)), m_userRoot(std::move(userRoot)), m_rename(::rename) {}

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Strips `root` from the front of `path`, ignoring case, when it is followed by a separator
// or nothing ("/a/data" must not match "/a/data2\x").
bool StripRoot(std::string_view& path, std::string_view root) {
    while (!root.empty() && IsSeparator(root.back())) root.remove_suffix(1);
    if (root.empty() || !StartsWithNoCase(path, root)) return false;
    if (path.size() > root.size() && !IsSeparator(path[root.size()])) return false;
    path.remove_prefix(root.size());
    return true;
}

std::string Describe(const fs::path& p) { return p.string(); }

}  // namespace

std::optional<std::vector<std::string>> ProgramFolder::Components(std::string_view path) const {
    if (!StripRoot(path, m_dataRoot)) StripRoot(path, m_userRoot);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i])) continue;
        std::string_view part = path.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            ReportDiagnostic("Path leaves the program folder: " + std::string(path));
            return std::nullopt;
        }
        parts.emplace_back(part);
    }
    return parts;
}

ProgramFolder::FolderIndex& ProgramFolder::IndexOf(const fs::path& folder) {
    auto found = m_index.find(folder.string());
    if (found != m_index.end()) return found->second;

    FolderIndex& index = m_index[folder.string()];
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        index.names[ToLowerAscii(name)].push_back(std::move(name));
    }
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

std::optional<std::string> ProgramFolder::Match(const fs::path& folder, const std::string& name) {
    FolderIndex& index = IndexOf(folder);
    auto found = index.names.find(ToLowerAscii(name));
    if (found == index.names.end() || found->second.empty()) return std::nullopt;
    const std::vector<std::string>& names = found->second;
    auto exact = std::find(names.begin(), names.end(), name);
    return exact != names.end() ? *exact : names.front();
}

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
    if (!parts || parts->empty()) return std::nullopt;
    for (const std::string* root : {&m_userRoot, &m_dataRoot}) {
        if (root->empty()) continue;
        std::optional<fs::path> real = Resolve(*root, *parts);
        std::error_code ec;
        if (real && fs::is_regular_file(*real, ec)) return real;
    }
    return std::nullopt;
}

std::optional<fs::path> ProgramFolder::UserFile(std::string_view path) {
    std::optional<std::vector<std::string>> parts = Components(path);
    if (!parts || parts->empty() || m_userRoot.empty()) return std::nullopt;
    std::optional<fs::path> real = Resolve(m_userRoot, *parts);
    std::error_code ec;
    if (!real || !fs::is_regular_file(*real, ec)) return std::nullopt;
    return real;
}

std::optional<std::string> ProgramFolder::ReadAll(std::string_view path) {
    std::optional<fs::path> real = Locate(path);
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
// data root's spelling where it has one. Missing folders are created.
std::optional<fs::path> ProgramFolder::ResolveForWrite(const std::vector<std::string>& parts) {
    if (parts.empty() || m_userRoot.empty()) return std::nullopt;
    fs::path user = m_userRoot;
    std::error_code ec;
    if (!fs::is_directory(user, ec)) {
        fs::create_directories(user, ec);
        if (ec) {
            ReportDiagnostic("Cannot create " + Describe(user) + ": " + ec.message());
            return std::nullopt;
        }
        m_index.erase(user.string());
    }
    std::optional<fs::path> data =
        m_dataRoot.empty() ? std::nullopt : std::optional<fs::path>(m_dataRoot);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::optional<std::string> name = Match(user, parts[i]);
        std::optional<std::string> shipped = data ? Match(*data, parts[i]) : std::nullopt;
        data = shipped ? std::optional<fs::path>(*data / *shipped) : std::nullopt;
        bool last = i + 1 == parts.size();
        if (!name) {
            name = shipped ? *shipped : parts[i];
            if (!last) {
                fs::create_directory(user / *name, ec);
                if (ec) {
                    ReportDiagnostic("Cannot create " + Describe(user / *name) + ": " +
                                     ec.message());
                    return std::nullopt;
                }
                Remember(user / *name);
            }
        }
        user /= *name;
    }
    return user;
}

std::optional<fs::path> ProgramFolder::PrepareWrite(std::string_view path) {
    std::optional<std::vector<std::string>> parts = Components(path);
    if (!parts) return std::nullopt;
    return ResolveForWrite(*parts);
}

void ProgramFolder::Remember(const fs::path& file) {
    auto found = m_index.find(file.parent_path().string());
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
    auto group = found->second.names.find(ToLowerAscii(name));
    if (group == found->second.names.end()) return;
    std::erase(group->second, name);
    if (group->second.empty()) found->second.names.erase(group);
}

bool ProgramFolder::WriteAll(std::string_view path, std::string_view content) {
    return Write(path, content, true);
}

bool ProgramFolder::Write(std::string_view path, std::string_view content, bool durable) {
    std::optional<fs::path> target = PrepareWrite(path);
    if (!target) {
        ReportDiagnostic("Cannot write " + std::string(path));
        return false;
    }
    fs::path temp = *target;
    temp += ".tmp";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr) {
        ReportDiagnostic("Cannot write " + Describe(temp) + ": " + std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    ok = std::fflush(file) == 0 && ok;
    if (durable) ok = ::fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && m_rename(temp.c_str(), target->c_str()) != 0) ok = false;
    if (!ok) {
        int error = errno;
        std::error_code ec;
        fs::remove(temp, ec);
        ReportDiagnostic("Cannot write " + Describe(*target) + ": " + std::strerror(error) +
                         "; the previous file is kept");
        return false;
    }
    Remember(*target);
    return true;
}

bool ProgramFolder::Delete(std::string_view path) {
    std::optional<fs::path> real = UserFile(path);
    if (!real) return false;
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
    std::optional<fs::path> target = PrepareWrite(path);
    if (!target) return nullptr;
    std::FILE* file = std::fopen(target->c_str(), truncate ? "wb" : "ab");
    if (file == nullptr) {
        ReportDiagnostic("Cannot open " + Describe(*target) + ": " + std::strerror(errno));
        return nullptr;
    }
    Remember(*target);
    return std::make_unique<OutputFile>(file);
}

namespace {

std::unique_ptr<ProgramFolder>& Installed() {
    static std::unique_ptr<ProgramFolder> folder;
    return folder;
}

}  // namespace

ProgramFolder& Folder() {
    if (!Installed())
        Installed() = std::make_unique<ProgramFolder>(KIV_DEFAULT_DATA_DIR, DefaultUserRoot());
    return *Installed();
}

void InstallFolder(std::unique_ptr<ProgramFolder> folder) { Installed() = std::move(folder); }

std::string DefaultUserRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/kivdoctor";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/kivdoctor";
    return "/tmp/kivdoctor-" + std::to_string(::getuid());
}

}  // namespace kiv
