#pragma once
// What the game logic needs from the window it runs in, beyond drawing: the system mouse
// cursor, the beep of the diagnostic walkers and a chance for pending input to be handled
// after a frame is shown. The program installs the window's; tests and headless runs keep
// the quiet default.

#include <memory>

class GameHost {
public:
    virtual ~GameHost() = default;
    // Shows or hides the system mouse cursor over the game window (the game draws its own).
    virtual void ShowSystemCursor(bool) {}
    // The system beep.
    virtual void Beep() {}
    // Handles the mouse and keyboard events already waiting, without waiting for more.
    virtual void ProcessPendingInput() {}
};

// The host in force; never null (the quiet default until one is installed).
GameHost& CurrentGameHost();
// Installs a host (the caller keeps ownership); nullptr restores the quiet default.
void InstallGameHost(GameHost* host);
