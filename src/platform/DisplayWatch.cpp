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
// Who shuts down: 0 no one yet, 1 the main thread, 2 the watchdog.
std::atomic<int> g_claim{0};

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

// How long the main thread has to begin the shutdown after the display is lost; its event
// loop looks for the request at least four times a second, so only a thread stuck inside
// SDL misses this.
constexpr auto kStuckAfter = std::chrono::seconds(5);
// The last defence: whatever still waits, the process ends. An orderly save takes a fraction
// of this.
constexpr auto kLostDisplayGrace = std::chrono::seconds(20);

void Watchdog() {
    std::this_thread::sleep_for(kStuckAfter);
    int none = 0;
    if (g_claim.compare_exchange_strong(none, 2)) {
        static const char kText[] = "kivdoctor: the display was lost and the game is stuck on it\n";
        [[maybe_unused]] const auto written = ::write(2, kText, sizeof kText - 1);
        ::_exit(1);
    }
    std::this_thread::sleep_for(kLostDisplayGrace);
    ::_exit(1);
}

int OnXIoError(Display* display) {
    if (!g_lost.exchange(true)) std::thread(Watchdog).detach();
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

bool ClaimShutdown() {
    int none = 0;
    return g_claim.compare_exchange_strong(none, 1) || g_claim == 1;
}

}  // namespace kiv
