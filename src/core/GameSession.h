#pragma once
// The game's run from the loading window to the end: StartUpGame builds the game (event
// log, global lists, graphics device, registries, game logic) while the loading window
// shows progress; input in the game window goes to the game logic; ShutDownGame saves and
// gives everything back.

namespace kiv {
struct InputEvent;
}

// The loading window as the start-up sequence drives it. The default shows nothing.
class LoadingWindow {
public:
    virtual ~LoadingWindow() = default;
    virtual void TurnOnProgressBar() {}
    // One step of the loading work done.
    virtual void RegisterTick() {}
    virtual void TurnOffProgressBar() {}
};

struct GameOptions {
    // The software renderer with no window (tests, headless runs); else a window.
    bool headless = true;
    // In a window: full screen (the default of the game) or an 800 × 600 window.
    bool fullScreen = true;
};

// The start-up sequence. False, after the device's own message, when no graphics device
// can be made; the game is then shut down again.
bool StartUpGame(const GameOptions& options, LoadingWindow* loading = nullptr);

// The shutdown sequence: the game logic turned off (which saves the game) and released,
// then the crash marker "Off", the global objects released, the lists, the event log and
// the graphics dropped. Safe to call when the game is not running.
void ShutDownGame();

// Input in the game window: presses and movements to the game logic, Escape as
// "exitondemand". Ignored while there is no game logic.
void HandleGameInput(const kiv::InputEvent& event);
