/*
 * Finds the data folder from where the program lies. The resolved executable path goes to
 * ChooseDataRoot, which tries the share folder beside the program's bin folder and otherwise
 * returns the fallback. DefaultDataRoot wires both to the real file system.
 */
#include "platform/ExecutablePath.h"

#include <filesystem>
#include <system_error>

namespace kiv {

std::string ExecutablePath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Any read error gives an empty string, which ChooseDataRoot turns into the fallback because
    // an empty path is not absolute.
    return ec ? std::string() : exe.string();
}

std::string ChooseDataRoot(std::string_view executable,
                           const std::function<bool(const std::string&)>& isFolder,
                           std::string fallback) {
    const std::filesystem::path exe(executable);
    if (!exe.is_absolute() || !exe.has_filename()) return fallback;
    // Lexical ".." is right here only because the path has no links left in it.
    const std::string installed =
        (exe.parent_path() / ".." / "share" / "kivdoctor").lexically_normal().string();
    // Example: /opt/kiv/bin/kivdoctor tries /opt/kiv/share/kivdoctor.
    return isFolder(installed) ? installed : fallback;
}

std::string DefaultDataRoot() {
    return ChooseDataRoot(
        ExecutablePath(),
        [](const std::string& folder) {
            std::error_code ec;
            return std::filesystem::is_directory(folder, ec);
        },
        KIV_DEFAULT_DATA_DIR);
}

}  // namespace kiv
