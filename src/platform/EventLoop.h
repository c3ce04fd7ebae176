#pragma once
// The UI thread's message loop: delivers input events and timer ticks one at a time, and
// stops only between callbacks so nothing is torn down while it is still on the stack.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Timers.h"

namespace kiv {

// Mouse buttons as the game sees them.
enum class MouseButton { None, Left, Right, Middle, Other };

// One input event, free of SDL types.
struct InputEvent {
    // Close: the desktop asked to close the window `windowId` (its close button, Alt+F4);
    // SDL says Quit only when the last window closes, and hidden windows count.
    enum class Kind { MouseDown, MouseUp, MouseMove, Wheel, KeyChar, Quit, Close };

    Kind kind = Kind::Quit;
    // Mouse position in window pixels (mouse events only).
    int x = 0;
    int y = 0;
    // The button pressed or released; for MouseMove the held button, if any.
    MouseButton button = MouseButton::None;
    // KeyChar: the character typed (Unicode code point; Escape 27, Enter 13, Backspace 8,
    // Tab 9, Ctrl+letter 1..26).
    std::uint32_t charCode = 0;
    // Wheel: notches turned, up (away from the user) and right positive.
    int wheelX = 0;
    int wheelY = 0;
    // The window the event belongs to, 0 when none.
    std::uint32_t windowId = 0;
};

using InputHandler = std::function<void(const InputEvent&)>;

// Owns the steady clock and the timers of a windowed run and installs them as the current
// time services for its lifetime. Needs only SDL's event subsystem, no video.
class EventLoop {
public:
    // Initialises SDL's event subsystem; throws std::runtime_error when SDL refuses.
    EventLoop();
    // Restores the time services that were current before and releases the event subsystem.
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Receives every input event; events arriving while none is set are dropped.
    void SetInputHandler(InputHandler handler);

    // Delivers input and due timer ticks, sleeping until the next event or due time, until
    // RequestQuit. A request made before the call makes it return at once; the request is
    // consumed on return. A nested call returns at once.
    void Run();
    // Asks Run to return once the running callback has returned; no further event or tick
    // is delivered after it. A Quit event does not stop the loop by itself.
    void RequestQuit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

    // Delivers the input events already pending, without waiting and without running
    // timers. A nested call (from an input handler) does nothing.
    void DoEvents();

    const SteadyClock& GetClock() const { return m_clock; }
    TimerQueue& Queue() { return m_timers; }

private:
    // Hands one event to the handler unless a quit is pending.
    void Emit(const InputEvent& event);

    SteadyClock m_clock;
    TimerQueue m_timers{m_clock, TimerQueue::Missed::Skip};
    const Clock* m_previousClock;
    Timers* m_previousTimers;
    // Shared so a handler that replaces itself is kept alive until it returns.
    std::shared_ptr<const InputHandler> m_handler;
    bool m_quitRequested = false;
    bool m_running = false;
    bool m_inDoEvents = false;
};

}  // namespace kiv
