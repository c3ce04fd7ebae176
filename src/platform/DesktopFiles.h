#pragma once
// The user's own files, outside the program folder, as a file chooser browses them: the
// entries of a folder, whether a path is an existing file, and the folders a chooser starts
// in. Paths are ordinary file-system paths (UTF-8 bytes).

#include <optional>
#include <string>
#include <vector>

namespace kiv {

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};

// The folder's entries in no particular order, hidden ones (a leading dot) left out; a link
// counts as what it points to. Nothing when the folder cannot be read.
std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder);
// True for an existing regular file (or a link to one).
bool IsExistingFile(const std::string& path);
bool IsExistingFolder(const std::string& path);
// $HOME, else "/".
std::string HomeFolder();
// The user's pictures folder (XDG_PICTURES_DIR of user-dirs.dirs, else ~/Pictures) when it
// exists, else the home folder.
std::string PicturesFolder();

}  // namespace kiv
