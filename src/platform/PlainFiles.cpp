#include "platform/PlainFiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/Diagnostics.h"

namespace kiv {

std::optional<std::string> ReadPlainFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return content;
}

std::unique_ptr<OutputFile> OpenPlainOutput(const std::filesystem::path& path, bool truncate) {
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    std::FILE* file = std::fopen(path.c_str(), truncate ? "wb" : "ab");
    if (file == nullptr) {
        ReportDiagnostic("Cannot open " + path.string() + ": " + std::strerror(errno));
        return nullptr;
    }
    return std::make_unique<OutputFile>(file);
}

}  // namespace kiv
