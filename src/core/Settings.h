#pragma once
// The one-line settings files of the program folder and the crash marker. Only a file's
// first line is read, compared ignoring case; a missing, empty or unreadable file gives
// the default. Nothing here ever stops the program: a failed write is reported and the
// previous file is kept.

#include <string>
#include <vector>

// Reads Personalize.txt, DifficultyLevel.txt and GraphicsMode.txt into g_bPhotoOn,
// g_strDifficulty and g_nColorDepth.
void ReadSettingsFiles();
// Creates GameMode.txt with "Normal" when missing, then sets g_bSafeMode from it.
void ReadGameMode();
// Writes Personalize.txt, GraphicsMode.txt and DifficultyLevel.txt from the globals.
void SaveOptions();
// Deletes the saved game, the help flags, GameMode.txt, DifficultyLevel.txt and
// DialogMode2.txt. The globals of this run are not changed.
void ResetSettings();

// DialogMode.txt exists once the age-group question has been answered. When it cannot be
// written the answer is held in memory for the rest of the run on that user folder, so the
// question is not asked again.
bool DialogModeExists();
// False when the file could not be written (the answer is held all the same).
bool WriteDialogMode();
// Safe mode chosen: GameMode.txt says "Safe" until the settings are reset.
void WriteSafeGameMode();

// GameRunning.txt says "On" from the game's start until a clean shutdown.
bool CrashMarkerIsOn();
void WriteCrashMarker(bool gameRunning);

// Program-folder paths of every file the program writes or deletes. The shipped data must
// hold none of them, so that deleting the user's copy is always enough.
const std::vector<std::string>& ProgramWrittenFiles();
