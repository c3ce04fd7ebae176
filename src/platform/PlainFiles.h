#pragma once
// Files the user names on the command line (a tester recording): ordinary file-system
// paths, absolute or relative to the working folder, outside the program folder.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/ProgramFolder.h"

namespace kiv {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadPlainFile(const std::filesystem::path& path);
// Opens the file for appending, emptied first when `truncate`, creating missing folders;
// nullptr (after a diagnostic) when it cannot be opened.
std::unique_ptr<OutputFile> OpenPlainOutput(const std::filesystem::path& path, bool truncate);
// The file as a stream read while it is still being written (a pipe), or nullptr when it
// cannot be opened.
std::unique_ptr<std::istream> OpenPlainInput(const std::filesystem::path& path);

}  // namespace kiv
