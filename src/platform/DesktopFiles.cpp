/*
 * Lists and tests the user's own files and picks the folder a file chooser starts in.
 * PicturesFolder tries the XDG user-dirs entry, then home/Pictures, then the home folder itself,
 * keeping the first that is an existing folder. ListFolder gives all entries or nothing.
 */
#include "platform/DesktopFiles.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/PlainFiles.h"

namespace kiv {

namespace {

// An unset and an empty variable both give the fallback, so HOME="" yields "/".
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs, with $HOME expanded; nothing when
// the file or the line is missing.
std::optional<std::string> XdgPicturesFolder(const std::string& home) {
    const std::string config = EnvOr("XDG_CONFIG_HOME", home + "/.config");
    const std::optional<std::string> text = ReadPlainFile(config + "/user-dirs.dirs");
    if (!text) return std::nullopt;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string_view line(text->data() + start, end - start);
        start = end + 1;
        // Only a line starting exactly with the key counts, so an indented or commented-out line
        // is skipped; the first match decides.
        if (line.substr(0, kKey.size()) != kKey) continue;
        line.remove_prefix(kKey.size());
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
            line = line.substr(1, line.size() - 2);
        std::string value(line);
        // Only a leading "$HOME" is expanded: with home "/home/a", "$HOME/Bilder" becomes
        // "/home/a/Bilder"; "${HOME}" or a relative value fails the next check.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (value.empty() || value.front() != '/') return std::nullopt;
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return std::nullopt;
    std::vector<FolderEntry> entries;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // An error while advancing breaks out, and the check below then drops the whole listing
        // rather than return part of it.
        if (ec) break;
        std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code statusError;
        // An entry whose type cannot be read is still listed, as a file.
        const bool isFolder = it->is_directory(statusError);
        entries.push_back({std::move(name), isFolder && !statusError});
    }
    if (ec) return std::nullopt;
    return entries;
}

bool IsExistingFile(const std::string& path) {
    std::error_code ec;
    // Errors land in `ec` instead of throwing, so an unreadable path is simply false.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool IsExistingFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

std::string HomeFolder() { return EnvOr("HOME", "/"); }

std::string PicturesFolder() {
    const std::string home = HomeFolder();
    if (std::optional<std::string> xdg = XdgPicturesFolder(home); xdg && IsExistingFolder(*xdg))
        return *xdg;
    const std::string pictures = (std::filesystem::path(home) / "Pictures").string();
    return IsExistingFolder(pictures) ? pictures : home;
}

}  // namespace kiv
