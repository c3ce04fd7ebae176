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

}  // namespace kiv
