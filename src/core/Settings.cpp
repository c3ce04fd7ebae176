/*
 * Reads and writes the one-line text files in the program folder that hold the options, the game
 * mode, the age-group answer and the crash marker. Every read goes through FirstLine, and most
 * values are compared ignoring case. Writes always use one fixed spelling such as "On" or
 * "Normal". When the age-group file cannot be written, the answer is kept in memory instead, tied
 * to the current user root folder.
 */
#include "core/Settings.h"

#include "core/Globals.h"
#include "platform/ProgramFolder.h"
#include "util/DataFiles.h"
#include "util/TextCompare.h"

namespace {

// The name is joined to g_strAppPath with a backslash, so it must be a bare file name.
std::string InFolder(const char* name) { return g_strAppPath + "\\" + name; }

// A CR ends the line too: files edited elsewhere may end lines in CR LF, CR CR LF or CR.
std::string FirstLine(const char* name) {
    std::string line = ReadFirstLine(InFolder(name));
    // find gives npos when there is no CR, and substr(0, npos) keeps the whole line, so "on\r"
    // gives "on" and "on" stays "on".
    return line.substr(0, line.find('\r'));
}

// The user folder whose age-group answer could not be written, "" for none.
std::string g_dialogModeHeldFor;

}  // namespace

void ReadSettingsFiles() {
    // Any first line other than "on" in some case turns the photo off.
    g_bPhotoOn = kiv::EqualsNoCase(FirstLine("Personalize.txt"), "on");

    std::string difficulty = FirstLine("DifficultyLevel.txt");
    // The value is stored in one fixed spelling. Any other value, such as "medium", falls through
    // to lowercase "normal".
    if (kiv::EqualsNoCase(difficulty, "Easy")) {
        g_strDifficulty = "Easy";
    } else if (kiv::EqualsNoCase(difficulty, "Hard")) {
        g_strDifficulty = "Hard";
    } else {
        g_strDifficulty = "normal";
    }

    // Only the exact text "16" selects 16. "16 " or anything else gives 32.
    g_nColorDepth = FirstLine("GraphicsMode.txt") == "16" ? 16 : 32;
}

void ReadGameMode() {
    // The file is created first, so the read below always finds a GameMode.txt to read.
    if (!FileExists(InFolder("GameMode.txt"))) WriteSingleLine(InFolder("GameMode.txt"), "Normal");
    g_bSafeMode = kiv::EqualsNoCase(FirstLine("GameMode.txt"), "Safe");
}

void SaveOptions() {
    WriteSingleLine(InFolder("Personalize.txt"), g_bPhotoOn ? "On" : "Off");
    // Any depth other than 32 is saved as "16".
    WriteSingleLine(InFolder("GraphicsMode.txt"), g_nColorDepth == 32 ? "32" : "16");
    // The lowercase "normal" kept by ReadSettingsFiles is written back as "Normal".
    const char* difficulty = "Normal";
    if (kiv::EqualsNoCase(g_strDifficulty, "Easy")) difficulty = "Easy";
    if (kiv::EqualsNoCase(g_strDifficulty, "Hard")) difficulty = "Hard";
    WriteSingleLine(InFolder("DifficultyLevel.txt"), difficulty);
}

void ResetSettings() {
    // DialogMode.txt, Personalize.txt and GraphicsMode.txt are not in this list, so the age-group
    // answer and those two options survive a reset.
    for (const char* name : {"userdata.txt", "Helpsys.txt", "GameMode.txt", "DifficultyLevel.txt",
                             "DialogMode2.txt"}) {
        DeleteFileIfExists(InFolder(name));
    }
}

bool DialogModeExists() {
    // The held answer counts only while the current user root equals the one recorded when the
    // write failed.
    return FileExists(InFolder("DialogMode.txt")) ||
           (!g_dialogModeHeldFor.empty() && g_dialogModeHeldFor == kiv::Folder().UserRoot());
}

bool WriteDialogMode() {
    if (WriteSingleLine(InFolder("DialogMode.txt"), "On")) return true;
    // This marks the answer as given for this user folder, so DialogModeExists returns true for
    // the rest of the run.
    g_dialogModeHeldFor = kiv::Folder().UserRoot();
    return false;
}

void WriteSafeGameMode() { WriteSingleLine(InFolder("GameMode.txt"), "Safe"); }

bool CrashMarkerIsOn() { return kiv::EqualsNoCase(FirstLine("GameRunning.txt"), "on"); }

void WriteCrashMarker(bool gameRunning) {
    WriteSingleLine(InFolder("GameRunning.txt"), gameRunning ? "On" : "Off");
}

const std::vector<std::string>& ProgramWrittenFiles() {
    // The list is built once, on the first call. Each entry begins with a backslash and is
    // relative to the program folder.
    static const std::vector<std::string> files = {
        "\\Personalize.txt",
        "\\DifficultyLevel.txt",
        "\\GraphicsMode.txt",
        "\\GameMode.txt",
        "\\DialogMode.txt",
        "\\DialogMode2.txt",
        "\\HelpSys.txt",
        "\\userdata.txt",
        "\\GameRunning.txt",
        "\\general.txt",
        "\\Info\\GlobalReferences\\images\\person\\face.bmp",
    };
    return files;
}
