#include "platform/DisplayWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <set>
#include <thread>

#include "platform/Shutdown.h"

namespace kiv {

namespace {

std::atomic<bool> g_lost{false};
std::set<Display*> g_watched;

// SDL numbers its windows from 1 and never reuses a number; a program makes a few dozen.
constexpr Uint32 kLastWindowId = 4096;

bool IsProgramWindow(XID id) {
    for (Uint32 number = 1; number <= kLastWindowId; ++number) {
        SDL_Window* window = SDL_GetWindowFromID(number);
        if (window == nullptr) continue;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
            info.info.x11.window == id) {
            return true;
        }
    }
    return false;
}

// An X error is never a reason to end the program by itself; one about a window of ours
// that no longer exists means another client destroyed it, and the program ends in order.
int OnXError(Display*, XErrorEvent* error) {
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
        IsProgramWindow(error->resourceid)) {
        RequestShutdown("a window of the program was destroyed");
    }
    return 0;
}

// Returning lets Xlib mark the connection dead instead of exiting; the event loop then sees
// the request and the game is saved and shut down.
void OnXConnectionGone(Display*, void*) {}

// The last defence once the display is gone: whatever still waits on it, the process ends.
// The game is saved well within this time by the orderly shutdown.
constexpr auto kLostDisplayGrace = std::chrono::seconds(20);

int OnXIoError(Display* display) {
    if (!g_lost.exchange(true)) {
        std::thread([] {
            std::this_thread::sleep_for(kLostDisplayGrace);
            ::_exit(1);
        }).detach();
    }
    RequestShutdown("the display was lost");
    if (g_watched.count(display) == 0) {
        // A connection not watched (none of the program's windows is on it): Xlib would exit
        // through the static destructors, which wait on threads still running. End at once;
        // the operating system drops the single-copy lock with the process.
        static const char kText[] = "kivdoctor: the display was lost\n";
        [[maybe_unused]] const auto written = ::write(2, kText, sizeof kText - 1);
        ::_exit(1);
    }
    return 0;
}

}  // namespace

void WatchDisplay() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIoError);
}

void WatchDisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display* display = info.info.x11.display;
    if (g_watched.insert(display).second) {
        XSetIOErrorExitHandler(display, OnXConnectionGone, nullptr);
    }
}

bool DisplayLost() { return g_lost; }

}  // namespace kiv
