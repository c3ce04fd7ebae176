/*
 * Tests the event loop that turns queued SDL events into InputEvents for one handler and runs
 * timers from its own queue. The fixture flushes SDL's queue, pushes hand-built SDL events,
 * records each delivered InputEvent as a line of text through Describe, and runs the loop under a
 * watchdog timer. The tests show that Run dispatches both input and timers while DoEvents
 * dispatches only input, that a quit request ends Run and is consumed by it, and that a nested Run
 * or DoEvents returns without dispatching. Further tests check how each SDL event kind is
 * translated, that termination signals end Run as a shutdown request, and that destroying a loop
 * restores the clock, timers and SDL event state that were current before it.
 */
#include "platform/EventLoop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "platform/Shutdown.h"

namespace kiv {
namespace {

// Formats an event as one comparable line by indexing the name tables with the enum values cast to
// int, so each table's order must follow its enum's order. For example, a left press at (1, 2)
// with window id 0 becomes "MouseDown(1,2,Left,w=0)". Quit carries no fields, so it is just
// "Quit".
std::string Describe(const InputEvent& event) {
    static const char* const kinds[] = {"MouseDown", "MouseUp", "MouseMove", "Wheel",
                                        "KeyChar",   "Quit",    "Close"};
    static const char* const buttons[] = {"None", "Left", "Right", "Middle", "Other"};
    std::string text = kinds[static_cast<int>(event.kind)];
    switch (event.kind) {
        case InputEvent::Kind::MouseDown:
        case InputEvent::Kind::MouseUp:
        case InputEvent::Kind::MouseMove:
            text += "(" + std::to_string(event.x) + "," + std::to_string(event.y) + "," +
                    buttons[static_cast<int>(event.button)] +
                    ",w=" + std::to_string(event.windowId) + ")";
            break;
        case InputEvent::Kind::Wheel:
            text += "(" + std::to_string(event.wheelX) + "," + std::to_string(event.wheelY) +
                    ",w=" + std::to_string(event.windowId) + ")";
            break;
        case InputEvent::Kind::KeyChar:
            text += "(" + std::to_string(event.charCode) + ")";
            break;
        case InputEvent::Kind::Close:
            text += "(w=" + std::to_string(event.windowId) + ")";
            break;
        case InputEvent::Kind::Quit:
            break;
    }
    return text;
}

// Puts one space after every item, so an empty list gives "" and a non-empty one ends in a space;
// tests pass both sides through Join so the trailing space always matches.
std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += item + " ";
    }
    return text;
}

// The state follows the type: SDL_PRESSED only for SDL_MOUSEBUTTONDOWN. The window defaults to 0,
// which Describe prints as "w=0".
SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 window = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    event.button.windowID = window;
    return event;
}

// `state` is SDL's button mask. The cases below show the loop reading SDL_BUTTON_LMASK as Left and
// 0 as None. No window id is set, so it stays 0.
SDL_Event MotionEvent(Uint32 state, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = state;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// A FLIPPED direction makes the loop negate both axes, as the cases below expect.
SDL_Event WheelEvent(int x, int y, Uint32 direction, Uint32 window = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.x = x;
    event.wheel.y = y;
    event.wheel.direction = direction;
    event.wheel.windowID = window;
    return event;
}

// Only the key code and modifiers are filled in. A KMOD_LCTRL modifier turns SDLK_c into code 3 in
// the cases below.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event TextEvent(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // SDL_strlcpy truncates to the event's fixed text buffer and always terminates it, so an
    // overlong string cannot run past the array.
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    return event;
}

SDL_Event WindowEvent(Uint8 what, Uint32 window) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.windowID = window;
    return event;
}

SDL_Event QuitEvent() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// SetUp empties SDL's whole event range so nothing left over from an earlier test is delivered,
// then installs a handler that records every event in `received`. Tests that need other behaviour
// replace the handler.
class EventLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        loop.SetInputHandler(
            [this](const InputEvent& event) { received.push_back(Describe(event)); });
    }

    // Static so it can be called from any test. An ASSERT in a void helper only leaves Push, so a
    // refused event records a failure but the test keeps running. SDL_PushEvent returns 1 only
    // when the event was queued.
    static void Push(SDL_Event event) {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << "SDL refused the event: " << SDL_GetError();
    }

    // Runs the loop with a watchdog, so a loop that fails to stop fails the test rather
    // than hanging it.
    void RunGuarded() {
        bool watchdogFired = false;
        // Five seconds is far beyond every timer these tests arm (10 ms), so the watchdog fires
        // only when the loop has failed to stop by itself.
        const TimerId watchdog = loop.Queue().SetTimer(5000, [&](TimerId) {
            watchdogFired = true;
            loop.RequestQuit();
        });
        loop.Run();
        // The watchdog's callback captures the local flag by reference. Killing the timer before
        // returning keeps a later Run from firing that callback into a finished frame.
        loop.Queue().KillTimer(watchdog);
        EXPECT_FALSE(watchdogFired) << "expected Run to return on its own, the watchdog stopped it";
    }

    // Sleeps until the earliest armed timer is due.
    void WaitUntilDue() {
        // Uses the loop's own clock, the one it judges due times by, so once this returns the
        // earliest timer counts as due for the loop too. It fails if no timer is armed.
        const auto due = loop.Queue().NextDue();
        ASSERT_TRUE(due.has_value());
        while (loop.GetClock().NowMs() < *due) {
            SDL_Delay(1);
        }
    }

    EventLoop loop;
    std::vector<std::string> received;
};

TEST_F(EventLoopTest, TimerRequestingQuitMakesRunReturn) {
    // Construction makes this loop's queue and clock the current ones, so the CurrentTimers() call
    // below arms a timer on this loop.
    EXPECT_EQ(&CurrentTimers(), &loop.Queue()) << "expected the loop's timers to be current";
    EXPECT_EQ(&CurrentClock(), static_cast<const Clock*>(&loop.GetClock()));

    int ticks = 0;
    // The timer fires every 10 ms until the third tick asks to quit, so `ticks` shows that Run
    // stopped right after that request and not later.
    CurrentTimers().SetTimer(10, [&](TimerId) {
        if (++ticks == 3) {
            loop.RequestQuit();
        }
    });
    RunGuarded();
    EXPECT_EQ(ticks, 3) << "expected 3 ticks, got " << ticks;
    // Run clears the flag on its way out, so the next Run starts fresh.
    EXPECT_FALSE(loop.QuitRequested()) << "expected Run to consume the request";
}

TEST_F(EventLoopTest, QuitFromAnInputHandlerLeavesLaterEventsPending) {
    // This handler asks to quit on the first event, so Run returns between the two queued presses
    // and the MouseUp stays in SDL's queue.
    loop.SetInputHandler([this](const InputEvent& event) {
        received.push_back(Describe(event));
        loop.RequestQuit();
    });
    Push(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2));
    Push(MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 2));
    RunGuarded();
    EXPECT_EQ(Join(received), "MouseDown(1,2,Left,w=0) ");

    // DoEvents ignores the consumed quit and delivers what was left, which shows the request did
    // not drop the pending event.
    loop.DoEvents();
    EXPECT_EQ(Join(received), "MouseDown(1,2,Left,w=0) MouseUp(1,2,Left,w=0) ")
        << "expected the second event delivered by DoEvents";
}

TEST_F(EventLoopTest, QuitRequestedBeforeRunReturnsWithoutDispatching) {
    int ticks = 0;
    loop.Queue().SetTimer(10, [&](TimerId) { ++ticks; });
    // The timer is made due before the quit request, so ticks == 0 shows that Run checked the
    // request before dispatching anything, not that the tick was early.
    WaitUntilDue();
    loop.RequestQuit();
    RunGuarded();
    EXPECT_EQ(ticks, 0) << "expected no tick, got " << ticks;
}

TEST_F(EventLoopTest, DoEventsDeliversInputButRunsNoTimers) {
    int ticks = 0;
    loop.Queue().SetTimer(10, [&](TimerId) {
        ++ticks;
        loop.RequestQuit();
    });
    // Waiting makes the tick due before DoEvents runs, so ticks == 0 shows that DoEvents skips
    // timers rather than that the timer was not yet due.
    WaitUntilDue();
    Push(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6));
    loop.DoEvents();
    EXPECT_EQ(Join(received), "MouseDown(5,6,Right,w=0) ");
    EXPECT_EQ(ticks, 0) << "expected DoEvents to run no timer, got " << ticks << " ticks";

    // The tick was due all along; the loop itself delivers it.
    RunGuarded();
    EXPECT_EQ(ticks, 1) << "expected Run to deliver the due tick, got " << ticks;
}

TEST_F(EventLoopTest, NestedDoEventsDoesNothing) {
    int depth = 0;
    int deepest = 0;
    // The handler calls DoEvents from inside itself. If nested calls dispatched, the Return key
    // would be delivered inside the Escape handler and `deepest` would reach 2.
    loop.SetInputHandler([&](const InputEvent& event) {
        ++depth;
        deepest = std::max(deepest, depth);
        received.push_back(Describe(event));
        loop.DoEvents();
        --depth;
    });
    Push(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_RETURN));
    loop.DoEvents();
    // Both keys still arrive, in order, from the outer call. 27 and 13 are the character codes of
    // Escape and Return.
    EXPECT_EQ(Join(received), "KeyChar(27) KeyChar(13) ");
    EXPECT_EQ(deepest, 1) << "expected no handler to run inside another, got depth " << deepest;
}

TEST_F(EventLoopTest, NestedRunReturnsAtOnce) {
    bool nestedReturned = false;
    // Run is called from inside a timer callback. If the nested call did not return at once, only
    // the watchdog would end it and RunGuarded would fail. The quit request afterwards ends the
    // outer Run.
    loop.Queue().SetTimer(10, [&](TimerId) {
        loop.Run();
        nestedReturned = true;
        loop.RequestQuit();
    });
    RunGuarded();
    EXPECT_TRUE(nestedReturned);
}

TEST_F(EventLoopTest, SdlEventsReachTheHandlerAsInputEvents) {
    // Text events are off until a window starts text input.
    SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
    struct Case {
        const char* what;
        SDL_Event event;
        std::vector<std::string> expected;
    };
    // Each case holds one SDL event and the InputEvents it should give. An empty list means the
    // event gives none: a wheel event of zero, a printable key press (its character comes as
    // text), a key release, and window events other than close. An extra button becomes Other,
    // flipped wheels are negated, the extreme wheel values come out as 100 and -100, and text
    // gives one KeyChar per character, as listed.
    const Case cases[] = {
        {"left press",
         MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 12, 34, 7),
         {"MouseDown(12,34,Left,w=7)"}},
        {"right release at the far corner",
         MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 799, 599),
         {"MouseUp(799,599,Right,w=0)"}},
        {"middle press",
         MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0),
         {"MouseDown(0,0,Middle,w=0)"}},
        {"extra button",
         MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 3, 4),
         {"MouseDown(3,4,Other,w=0)"}},
        {"drag with the left button",
         MotionEvent(SDL_BUTTON_LMASK, 40, 50),
         {"MouseMove(40,50,Left,w=0)"}},
        {"move with no button", MotionEvent(0, -3, 600), {"MouseMove(-3,600,None,w=0)"}},
        {"wheel up a notch", WheelEvent(0, 1, SDL_MOUSEWHEEL_NORMAL, 5), {"Wheel(0,1,w=5)"}},
        {"natural scrolling turns the signs back",
         WheelEvent(2, -1, SDL_MOUSEWHEEL_FLIPPED),
         {"Wheel(-2,1,w=0)"}},
        {"a wild device's wheel",
         WheelEvent(INT32_MIN, INT32_MAX, SDL_MOUSEWHEEL_FLIPPED),
         {"Wheel(100,-100,w=0)"}},
        {"wheel event of no notches (fine scrolling)", WheelEvent(0, 0, SDL_MOUSEWHEEL_NORMAL), {}},
        {"Escape", KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), {"KeyChar(27)"}},
        {"Enter", KeyEvent(SDL_KEYDOWN, SDLK_RETURN), {"KeyChar(13)"}},
        {"Backspace", KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), {"KeyChar(8)"}},
        {"Ctrl+C", KeyEvent(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL), {"KeyChar(3)"}},
        {"printable key (comes as text)", KeyEvent(SDL_KEYDOWN, SDLK_a), {}},
        {"key release", KeyEvent(SDL_KEYUP, SDLK_ESCAPE), {}},
        {"UTF-8 text",
         TextEvent("a\xC3\xA9\xE2\x82\xAC"),
         {"KeyChar(97)", "KeyChar(233)", "KeyChar(8364)"}},
        {"malformed UTF-8", TextEvent("\xE9x"), {"KeyChar(233)", "KeyChar(120)"}},
        {"quit", QuitEvent(), {"Quit"}},
        {"the desktop closes one window", WindowEvent(SDL_WINDOWEVENT_CLOSE, 9), {"Close(w=9)"}},
        {"other window events", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 9), {}},
    };
    // Each event is pushed alone, drained by one DoEvents and compared after clearing `received`,
    // so a case's result cannot mix with its neighbour's.
    for (const Case& c : cases) {
        received.clear();
        Push(c.event);
        loop.DoEvents();
        EXPECT_EQ(Join(received), Join(c.expected))
            << c.what << ": expected the second line, got the first";
    }
}

TEST_F(EventLoopTest, TerminationSignalsEndTheLoopAsAShutdownRequest) {
    // Installs the process's handlers for these signals. The defaults are put back at the end of
    // the test.
    RequestShutdownOnSignals();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Cleared before each signal so the previous signal's request cannot satisfy the
        // expectations or end Run before the new signal is sent.
        ClearShutdownRequest();
        // Sent while the loop sleeps with nothing due before the watchdog: only the signal can
        // end the wait.
        std::thread sender([signal] {
            SDL_Delay(50);
            ::kill(::getpid(), signal);
        });
        RunGuarded();
        // Joined only after Run returns, because the thread sends the signal that ends Run.
        sender.join();
        EXPECT_TRUE(ShutdownRequested());
        // The reason text must name the signal; each of the three gives a reason containing "SIG".
        EXPECT_NE(ShutdownReason().find("SIG"), std::string::npos) << ShutdownReason();
    }
    ClearShutdownRequest();
    // Puts each signal back to its default action, so a later signal to the test process behaves
    // as if this test never ran.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &defaults, nullptr);
}

// Loops nest: each one makes its own timers and clock current when constructed and brings back the
// previous ones when destroyed. The inner loop is destroyed first, and the outer loop's
// destruction restores whatever was current before either existed. SDL's event subsystem is left
// started or stopped as it was found.
TEST(EventLoopLifetimeTest, RestoresTheTimeServicesAndSdlStateItFound) {
    const bool eventsWereUp = SDL_WasInit(SDL_INIT_EVENTS) != 0;
    const Clock* const outerClock = &CurrentClock();
    Timers* const outerTimers = &CurrentTimers();
    {
        EventLoop outer;
        {
            EventLoop inner;
            EXPECT_EQ(&CurrentTimers(), &inner.Queue());
        }
        EXPECT_EQ(&CurrentTimers(), &outer.Queue()) << "expected the outer loop's timers back";
        EXPECT_EQ(&CurrentClock(), static_cast<const Clock*>(&outer.GetClock()));
    }
    EXPECT_EQ(&CurrentClock(), outerClock);
    EXPECT_EQ(&CurrentTimers(), outerTimers);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS) != 0, eventsWereUp)
        << "expected SDL's event subsystem left as it was found";
}

}  // namespace
}  // namespace kiv
