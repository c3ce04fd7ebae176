#pragma once
// What the game logic needs from the window it runs in, beyond drawing: the system mouse
// cursor, the beep of the diagnostic walkers, a chance for pending input to be handled
// after a frame is shown, and where the pointer is before it has moved over the game. The program
// installs the window's; tests and headless runs keep the quiet default.

#include <cstdint>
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
    // Where the pointer is over the game, in game pixels; false when that is not known.
    virtual bool PointerPosition(std::int16_t& /*x*/, std::int16_t& /*y*/) { return false; }
};

// The host in force; never null (the quiet default until one is installed).
GameHost& CurrentGameHost();
// Installs a host (the caller keeps ownership); nullptr restores the quiet default.
void InstallGameHost(GameHost* host);
