/*
 * Looks over the data folder for the verification run. CheckMediaFiles collects every regular
 * file, sorts the paths and decodes each picture or sound chosen by its extension, logging a
 * warning in data-file form for each that fails. CheckStartUpWindows checks for the character
 * header and, only when the prompt folder exists, builds the start-up windows to log each button
 * picture they cannot use. All warnings go to the event log at level 10 under "General".
 */
#include "core/MediaCheck.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/AudioDecoder.h"
#include "platform/Bitmap.h"
#include "ui/RoleModel.h"
#include "ui/StartWindows.h"
#include "util/DataFiles.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

namespace fs = std::filesystem;

// Compares ignoring case, so "PIC.PNG" matches ".png"; a file with no extension gives an empty
// string, which matches none of the lists used here.
bool HasExtension(const fs::path& file, std::initializer_list<std::string_view> extensions) {
    const std::string extension = file.extension().string();
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](std::string_view known) { return kiv::EqualsNoCase(extension, known); });
}

// The file as data files name it: "\Info\sounds\pop.wma".
std::string DataName(const fs::path& file, const fs::path& root) {
    // For root "/data" and file "/data/Info/sounds/pop.wma", the relative path
    // "Info/sounds/pop.wma" becomes "\Info\sounds\pop.wma".
    std::string name = "\\" + file.lexically_relative(root).generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

void Warn(const std::string& name, const std::string& problem) {
    LogEvent("Warning: " + name + ": " + problem, 10, "General");
}

}  // namespace

void CheckMediaFiles(const std::string& dataRoot) {
    const fs::path root(dataRoot);
    std::vector<fs::path> files;
    std::error_code error;
    // The error code stops the walk at the first failure instead of throwing, so an unreadable
    // folder ends the walk early and only the files found so far are checked.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error)) files.push_back(it->path());
    }
    // Sorting makes the order of the warnings the same from run to run, whatever order the
    // directory walk returns.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        if (HasExtension(file, {".png", ".bmp", ".jpg", ".jpeg", ".gif"})) {
            if (!kiv::LoadPictureFile(file)) {
                Warn(DataName(file, root),
                     "the picture does not decode (it is empty, cut short or not a PNG, BMP, "
                     "JPEG or GIF); save it again from your drawing program");
            }
        } else if (HasExtension(file, {".wma", ".wav", ".mp3", ".ogg"})) {
            std::string why;
            auto sound = kiv::DecodeAudioFile(file.string(), why);
            // A sound that decodes but holds no samples is reported too, with its own reason in
            // place of the decoder's message.
            if (!sound || sound->samples.empty()) {
                Warn(DataName(file, root),
                     "the sound does not play (" +
                         (sound ? std::string("it holds no sound") : why) +
                         "); the game would show an error in the middle of play. Save it again "
                         "from your sound program");
            }
        }
    }
}

void CheckStartUpWindows(const std::string& dataRoot) {
    if (!FileExists(dataRoot + RoleModel::kCharacterHeader)) {
        Warn(RoleModel::kCharacterHeader,
             "the start-up character's header is not found, so the start-up window has no "
             "character and the game shows a \"not found\" message each time it starts");
    }
    std::error_code error;
    if (!fs::is_directory(fs::path(dataRoot) / "Info" / "prompt", error)) return;
    // The windows take their pictures as they are made.
    StartWindows windows;
    for (const std::string& unusable : windows.Buttons().Unusable()) {
        LogEvent("Warning: " + std::string(kiv::ButtonPictures::kFolder) + unusable +
                     ", so the start-up window draws a plain button in its place",
                 10, "General");
    }
}
