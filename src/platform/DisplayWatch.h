#pragma once
// The X display under the program can go away (the session ends, the server dies) and a
// window can be destroyed by another client. Xlib's own handlers end the process from inside
// whatever call noticed it, with the game unsaved and the audio and decoder threads still
// running; these handlers turn both into an ordinary shutdown request instead, so the event
// loop ends and the game shuts down in order.

struct SDL_Window;

namespace kiv {

// Installs the handlers. Called before SDL's video starts, so that SDL's own safety net hands
// X errors on to these rather than to Xlib's default, which exits.
void WatchDisplay();

// Lets the connection of `window`'s display survive its loss (Xlib would otherwise exit once
// the handler returns). Harmless for a display already watched or a window not on X.
void WatchDisplayOf(SDL_Window* window);

// True once the display connection was lost.
bool DisplayLost();

// SDL waits for some answers of the server (a window mapped, unmapped) in a loop that never
// ends once the connection is dead, so the main thread may never come back to shut down.
// After the display is lost, a watchdog thread gives it a few seconds; when the main thread
// has not begun the shutdown by then, the watchdog ends the process unsaved. It does not save
// itself: the game's objects belong to the stuck thread, which may be halfway through
// changing them. The running marker stays "On", so the next start offers safe mode.
// The main thread's claim on the shutdown: true when it is to shut down, false when the
// watchdog already ends the process (the caller then only waits for the end).
bool ClaimShutdown();

}  // namespace kiv
