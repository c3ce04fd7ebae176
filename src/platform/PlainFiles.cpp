/*
 * Reads and opens files named by plain file-system paths. There is no case matching and no
 * user-root override here. A whole read goes through C stdio into a string. Output is handed to
 * the shared OutputFile wrapper, and input comes back as a binary ifstream. Failures give nothing
 * or nullptr, and only opening output reports a diagnostic.
 */
#include "platform/PlainFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/Diagnostics.h"

namespace kiv {

std::optional<std::string> ReadPlainFile(const std::filesystem::path& path) {
    // A folder opens like a file but fails on the first read, where a stream would throw.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string content;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, n);
    // fread returns 0 both at the end of the file and on an error, so ferror is what keeps a
    // cut-short read from passing as the whole file.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return content;
}

std::unique_ptr<OutputFile> OpenPlainOutput(const std::filesystem::path& path, bool truncate) {
    std::error_code ignored;
    // A folder that cannot be created is not reported here; the fopen below then fails and reports
    // it instead.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    std::FILE* file = std::fopen(path.c_str(), truncate ? "wb" : "ab");
    if (file == nullptr) {
        ReportDiagnostic("Cannot open " + path.string() + ": " + std::strerror(errno));
        return nullptr;
    }
    return std::make_unique<OutputFile>(file);
}

std::unique_ptr<std::istream> OpenPlainInput(const std::filesystem::path& path) {
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!file->is_open()) return nullptr;
    return file;
}

}  // namespace kiv
