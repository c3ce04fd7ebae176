#include "platform/WindowManager.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

namespace kiv {

namespace {

// A stale manager window (its manager has died) makes the property read fail; Xlib's
// default handler would end the program for that.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The window named by `window`'s _NET_SUPPORTING_WM_CHECK property; 0 when it has none.
::Window SupportingWindow(Display* display, ::Window window, Atom check) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ::Window found = 0;
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        found = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) XFree(data);
    return found;
}

}  // namespace

bool WindowManagerRuns() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return true;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return true;
    // A manager that follows the desktop conventions (every one that can make a window full
    // screen) names a window of its own on the root window, and that window names itself.
    XSync(display, False);
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const ::Window manager = SupportingWindow(display, DefaultRootWindow(display), check);
    const bool runs = manager != 0 && SupportingWindow(display, manager, check) == manager;
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return runs;
}

}  // namespace kiv
