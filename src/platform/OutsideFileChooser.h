#pragma once
// Choosing a file with a program of the desktop instead of the in-app chooser: zenity's file
// dialog, where it is installed. The program runs directly, never through a shell, so no
// character of a title, pattern or folder can run a command.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kiv {

// One entry of a chooser's list of file types: "Bitmap Files (*.bmp)" with "*.bmp";
// several patterns are separated by ';'.
struct FileFilter {
    std::string description;
    std::string patterns;
};

struct FileRequest {
    std::string title;
    // In their order; the first is selected.
    std::vector<FileFilter> filters;
    // The folder to start in; empty: the chooser's own choice.
    std::string folder;
};

// Asks for a file; the chosen path, nothing when the user cancels.
using FileAsker = std::function<std::optional<std::string>(const FileRequest&)>;

// Zenity's file dialog when `zenity` is on the PATH; an empty function otherwise.
FileAsker ZenityFileChooser();

// The command line that asks zenity (at `zenity`) for a file.
std::vector<std::string> ZenityArguments(const std::string& zenity, const FileRequest& request);

// The full path of a program found on the PATH; nothing when there is none.
std::optional<std::string> FindProgram(const std::string& name);

struct ProgramOutput {
    int exitCode = -1;  // -1 when the program did not end by itself
    std::string output;
};

// Runs `arguments[0]` (a path) with the rest as its arguments, no shell between, standard
// input and error on /dev/null, and waits for it. Nothing when it cannot be started.
std::optional<ProgramOutput> RunAndCapture(const std::vector<std::string>& arguments);

}  // namespace kiv
