#pragma once
// What the desktop's window manager can do for the program's windows.

namespace kiv {

// False on an X display that no window manager runs on (a kiosk session, a bare X server):
// there a request to go full screen is carried out by nobody, so the program must place and
// size the window itself. True everywhere else (any manager, other display systems). Needs
// SDL's video started.
bool WindowManagerRuns();

}  // namespace kiv
