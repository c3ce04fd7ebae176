#include "platform/EventLoop.h"

#include "platform/Shutdown.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kiv {

namespace {

// The longest sleep in SDL: a signal's shutdown request sets only a flag, and SDL's wait
// is not woken by it.
constexpr int kLongestWaitMs = 250;

// Sets a flag for the lifetime of a scope, also when a callback throws.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

MouseButton ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return MouseButton::Other;
    }
}

MouseButton HeldButton(Uint32 state) {
    if ((state & SDL_BUTTON_LMASK) != 0) {
        return MouseButton::Left;
    }
    if ((state & SDL_BUTTON_RMASK) != 0) {
        return MouseButton::Right;
    }
    if ((state & SDL_BUTTON_MMASK) != 0) {
        return MouseButton::Middle;
    }
    return state != 0 ? MouseButton::Other : MouseButton::None;
}

// The character codes a key press gives that SDL reports as keys rather than as text
// (SDL sends no text event for control characters); 0 for none.
std::uint32_t ControlCharFromKey(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_ESCAPE:
            return 27;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        default:
            break;
    }
    if ((key.mod & KMOD_CTRL) != 0 && key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return static_cast<std::uint32_t>(key.sym - SDLK_a + 1);
    }
    return 0;
}

// Decodes one UTF-8 sequence from [text, end) and advances `text`. A malformed byte is
// taken as its own value, so stray Latin-1 text still arrives as characters.
std::uint32_t NextCodePoint(const unsigned char*& text, const unsigned char* end) {
    const unsigned char lead = *text++;
    int extra = 0;
    std::uint32_t code = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        code = lead & 0x07;
    }
    if (end - text < extra) {
        return lead;
    }
    for (int i = 0; i < extra; ++i) {
        if ((text[i] & 0xC0) != 0x80) {
            return lead;
        }
        code = (code << 6) | (text[i] & 0x3F);
    }
    text += extra;
    return code;
}

// Calls `emit` for each input event an SDL event stands for (none for the kinds the game
// does not use, several for a multi-character text event).
template <typename Emit>
void Translate(const SDL_Event& sdl, Emit&& emit) {
    InputEvent event;
    switch (sdl.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown
                                                         : InputEvent::Kind::MouseUp;
            event.x = sdl.button.x;
            event.y = sdl.button.y;
            event.button = ButtonFromSdl(sdl.button.button);
            event.windowId = sdl.button.windowID;
            emit(event);
            break;
        case SDL_MOUSEMOTION:
            event.kind = InputEvent::Kind::MouseMove;
            event.x = sdl.motion.x;
            event.y = sdl.motion.y;
            event.button = HeldButton(sdl.motion.state);
            event.windowId = sdl.motion.windowID;
            emit(event);
            break;
        case SDL_MOUSEWHEEL: {
            // No wheel turns a hundred notches between two events; the bound keeps the
            // handlers' step arithmetic far from overflow whatever a device reports.
            const std::int64_t sign = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            const auto notches = [sign](Sint32 value) {
                return static_cast<int>(std::clamp<std::int64_t>(sign * value, -100, 100));
            };
            event.kind = InputEvent::Kind::Wheel;
            event.wheelX = notches(sdl.wheel.x);
            event.wheelY = notches(sdl.wheel.y);
            event.windowId = sdl.wheel.windowID;
            if (event.wheelX != 0 || event.wheelY != 0) emit(event);
            break;
        }
        case SDL_KEYDOWN:
            event.charCode = ControlCharFromKey(sdl.key.keysym);
            if (event.charCode != 0) {
                event.kind = InputEvent::Kind::KeyChar;
                event.windowId = sdl.key.windowID;
                emit(event);
            }
            break;
        case SDL_TEXTINPUT: {
            event.kind = InputEvent::Kind::KeyChar;
            event.windowId = sdl.text.windowID;
            const auto* text = reinterpret_cast<const unsigned char*>(sdl.text.text);
            const auto* end = std::find(text, text + sizeof sdl.text.text, '\0');
            while (text < end) {
                event.charCode = NextCodePoint(text, end);
                emit(event);
            }
            break;
        }
        case SDL_QUIT:
            event.kind = InputEvent::Kind::Quit;
            emit(event);
            break;
        case SDL_WINDOWEVENT:
            if (sdl.window.event == SDL_WINDOWEVENT_CLOSE) {
                event.kind = InputEvent::Kind::Close;
                event.windowId = sdl.window.windowID;
                emit(event);
            }
            break;
        default:
            break;
    }
}

}  // namespace

EventLoop::EventLoop() : m_previousClock(&CurrentClock()), m_previousTimers(&CurrentTimers()) {
    // SDL counts subsystem users, so a balanced init and quit leaves a subsystem that
    // someone else (the video back end) initialised running.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot start SDL events: ") + SDL_GetError());
    }
    InstallTimeServices(&m_clock, &m_timers);
}

EventLoop::~EventLoop() {
    InstallTimeServices(m_previousClock, m_previousTimers);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void EventLoop::SetInputHandler(InputHandler handler) {
    m_handler = handler ? std::make_shared<const InputHandler>(std::move(handler)) : nullptr;
}

void EventLoop::Emit(const InputEvent& event) {
    if (m_quitRequested || ShutdownRequested()) {
        return;
    }
    const auto handler = m_handler;
    if (handler) {
        (*handler)(event);
    }
}

void EventLoop::Run() {
    if (m_running) {
        return;
    }
    FlagScope running(m_running);
    // A shutdown request ends the loop like a quit request, once its callback has returned.
    const std::function<bool()> stop = [this] { return m_quitRequested || ShutdownRequested(); };
    const auto emit = [this](const InputEvent& event) { Emit(event); };

    while (!stop()) {
        m_timers.RunDue(stop);
        if (stop()) {
            break;
        }
        // Sleep in SDL until an event arrives or the next tick falls due.
        int timeoutMs = kLongestWaitMs;
        if (const auto next = m_timers.NextDue()) {
            const std::int64_t wait = *next - m_clock.NowMs();
            timeoutMs = static_cast<int>(std::clamp<std::int64_t>(wait, 0, kLongestWaitMs));
        }
        SDL_Event sdl;
        if (SDL_WaitEventTimeout(&sdl, timeoutMs) != 0) {
            Translate(sdl, emit);
        }
    }
    m_quitRequested = false;
}

void EventLoop::DoEvents() {
    if (m_inDoEvents) {
        return;
    }
    FlagScope inDoEvents(m_inDoEvents);
    const auto emit = [this](const InputEvent& event) { Emit(event); };

    // Only what is pending now: a handler that pushes events must not keep this going.
    SDL_PumpEvents();
    int pending = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event sdl;
    while (pending-- > 0 && !m_quitRequested &&
           SDL_PeepEvents(&sdl, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        Translate(sdl, emit);
    }
}

}  // namespace kiv
