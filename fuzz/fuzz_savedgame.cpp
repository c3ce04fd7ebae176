// The saved game (mementos), the hint flags and the one-line settings files: the input
// replaces one of them; the settings are read as start-up reads them, the game starts
// (restoring the saved game), visits a room, shuts down (saving), and starts and stops
// once more on what it saved.

#include "Harness.h"
#include "core/Settings.h"

namespace {

constexpr const char* kFiles[] = {
    "\\userdata.txt",     "\\HelpSys.txt",  "\\Personalize.txt", "\\DifficultyLevel.txt",
    "\\GraphicsMode.txt", "\\GameMode.txt", "\\DialogMode.txt",  "\\GameRunning.txt",
};

void Play() {
    ReadSettingsFiles();
    ReadGameMode();
    DialogModeExists();
    CrashMarkerIsOn();
    fuzz::StartGame();
    // One room: each start decodes every picture of the screens it shows, the slow part
    // (a few seconds a run under the sanitizers with two starts and two rooms).
    fuzz::Send("cs_floor1hall1");
    fuzz::Tick(2, 50);
    fuzz::StopGame();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const char* file = kFiles[input.Choose(std::size(kFiles))];
    fuzz::BeginInput();
    fuzz::Shadow(file, input.Rest());
    Play();
    Play();
    fuzz::EndInput();
    return 0;
}
