/*
 * Tests two timer services: ManualTimers, which fires due timers as Advance moves its own clock,
 * and TimerQueue, which fires them on RunDue against a separate ManualClock under a Missed policy.
 * Each test arms timers through the common Timers interface, records every tick with the clock
 * reading taken inside the callback, and compares the formatted logs, so a failure prints both
 * sequences. Together the tests fix tick order and tie-breaking, the 10 ms floor on intervals, ids
 * that stay unique across queues, killing and arming from inside callbacks, catch-up after a late
 * clock, early stop of RunDue, and installing and resetting the process-wide clock and timers.
 */
#include "platform/Timers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kiv {
namespace {

// One delivered tick: which timer (by a test's own name) and the clock reading during it.
struct Tick {
    std::string name;
    std::int64_t at;
    // Defaulted member-wise equality; the tests still compare Format strings so that a mismatch
    // prints as two readable lines.
    bool operator==(const Tick&) const = default;
};

// Writes each tick as "at:name " with a trailing space, e.g. {"B",1020},{"A",1030} gives "1020:B
// 1030:A ".
std::string Format(const std::vector<Tick>& ticks) {
    std::string text;
    for (const Tick& tick : ticks) {
        text += std::to_string(tick.at) + ":" + tick.name + " ";
    }
    return text;
}

// Arms a timer on `timers` that logs its ticks with the clock's reading.
TimerId ArmLogging(Timers& timers, const Clock& clock, std::uint32_t intervalMs,
                   const std::string& name, std::vector<Tick>& log) {
    // log and clock are captured by reference, so both must outlive every tick of this timer; name
    // is captured by copy, so a temporary string argument is fine. The id from SetTimer is
    // returned so callers can kill the timer later.
    return timers.SetTimer(intervalMs, [&log, &clock, name](TimerId) {
        log.push_back({name, clock.NowMs()});
    });
}

// Worked ties: at 1060 A and B are both due and A, armed first, goes first; at 1100 B precedes C
// and at 1150 A precedes C for the same reason.
TEST(ManualTimersTest, TicksInterleaveInTimeOrderHoweverTheAdvanceIsSplit) {
    // A every 30, B every 20, C every 50, armed in that order; ties go to the earlier armed.
    const std::vector<Tick> expected = {
        {"B", 1020}, {"A", 1030}, {"B", 1040}, {"C", 1050}, {"A", 1060},
        {"B", 1060}, {"B", 1080}, {"A", 1090}, {"B", 1100}, {"C", 1100},
        {"A", 1120}, {"B", 1120}, {"B", 1140}, {"A", 1150}, {"C", 1150},
    };
    // Each split adds up to 150 ms so the clock always ends at 1150: 150; 20+0+130; 21×7+3;
    // 59+1+90; 149+1. The zero step must fire nothing, and 149+1 leaves the three ticks due at
    // 1150 to the last 1 ms step.
    const std::vector<std::vector<std::int64_t>> splits = {
        {150},
        {20, 0, 130},
        {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 3},
        {59, 1, 90},
        {149, 1},
    };
    for (const auto& steps : splits) {
        std::string stepsText;
        for (const std::int64_t step : steps) {
            stepsText += std::to_string(step) + " ";
        }
        // The clock starts at 1000, so the first ticks fall at 1020 (B), 1030 (A) and 1050 (C).
        ManualTimers timers(1000);
        std::vector<Tick> log;
        // Logging the clock from inside the callback shows that Advance moves the clock to each
        // due time before firing, e.g. B logs 1020 even when the whole step is 150.
        ArmLogging(timers, timers.GetClock(), 30, "A", log);
        ArmLogging(timers, timers.GetClock(), 20, "B", log);
        ArmLogging(timers, timers.GetClock(), 50, "C", log);
        for (const std::int64_t step : steps) {
            timers.Advance(step);
        }
        EXPECT_EQ(Format(log), Format(expected))
            << "advancing by " << stepsText << ": expected the second line, got the first";
        EXPECT_EQ(timers.GetClock().NowMs(), 1150)
            << "advancing by " << stepsText << ": expected the clock at 1150";
    }
}

// Intervals 0, 1 and 9 behave as 10 while 11 and 25 are kept. Advancing by twice the first tick
// ends exactly on the second tick, which must still fire.
TEST(ManualTimersTest, IntervalsBelowTheMinimumAreRaised) {
    struct Case {
        std::uint32_t interval;
        std::int64_t firstTick;
    };
    const Case cases[] = {{0, 10}, {1, 10}, {9, 10}, {10, 10}, {11, 11}, {25, 25}};
    for (const Case& c : cases) {
        // The default clock starts at 0, since the first tick is expected at exactly the interval.
        ManualTimers timers;
        std::vector<Tick> log;
        ArmLogging(timers, timers.GetClock(), c.interval, "T", log);
        timers.Advance(2 * c.firstTick);
        const std::vector<Tick> expected = {{"T", c.firstTick}, {"T", 2 * c.firstTick}};
        EXPECT_EQ(Format(log), Format(expected))
            << "interval " << c.interval << ": expected the second line, got the first";
    }
}

// Two ManualTimers and a TimerQueue on its own clock share one id space: 50 rounds × 3 queues give
// 150 ids that must all differ. Killing on even rounds checks that a freed id is not handed out
// again.
TEST(ManualTimersTest, IdsAreNonZeroAndNeverReusedAcrossQueues) {
    ManualTimers first;
    ManualTimers second;
    ManualClock clock;
    TimerQueue queue(clock, TimerQueue::Missed::Skip);
    Timers* all[] = {&first, &second, &queue};

    std::set<TimerId> seen;
    std::size_t armed = 0;
    for (int round = 0; round < 50; ++round) {
        for (Timers* timers : all) {
            const TimerId id = timers->SetTimer(10, [](TimerId) {});
            ++armed;
            EXPECT_NE(id, 0u) << "round " << round << ": expected a non-zero id, got 0";
            EXPECT_TRUE(seen.insert(id).second)
                << "round " << round << ": id " << id << " was handed out before";
            // Killing frees nothing that a later SetTimer could get back.
            if (round % 2 == 0) {
                EXPECT_TRUE(timers->KillTimer(id));
            }
        }
    }
    // Every armed id went into the set, so equal sizes mean all 150 ids were distinct.
    EXPECT_EQ(seen.size(), armed);
}

// KillTimer is true only for an id that is currently armed: 0, an id not yet handed out and an id
// already killed all give false.
TEST(ManualTimersTest, KillTimerReportsWhetherTheIdWasArmed) {
    ManualTimers timers;
    const TimerId id = timers.SetTimer(10, [](TimerId) {});
    EXPECT_FALSE(timers.KillTimer(0)) << "expected false for id 0";
    EXPECT_FALSE(timers.KillTimer(id + 1000)) << "expected false for an id never handed out";
    EXPECT_TRUE(timers.KillTimer(id)) << "expected true for an armed id";
    EXPECT_FALSE(timers.KillTimer(id)) << "expected false for an id killed before";
    EXPECT_EQ(timers.Queue().ArmedCount(), 0u);
}

// The callback gets its own id and its timer is still armed while it runs; killing it there drops
// the ticks Advance(100) would have given at 20, 30 and so on up to 100.
TEST(ManualTimersTest, CallbackKillingItsOwnTimerFiresOnce) {
    ManualTimers timers;
    int fired = 0;
    TimerId self = 0;
    // self is read by reference inside the callback, so it already holds the returned id when the
    // first tick runs at 10.
    self = timers.SetTimer(10, [&](TimerId id) {
        ++fired;
        EXPECT_EQ(id, self) << "expected the callback to get its own id";
        EXPECT_TRUE(timers.KillTimer(id)) << "expected its own timer to be armed during it";
    });
    timers.Advance(100);
    EXPECT_EQ(fired, 1) << "expected 1 tick, got " << fired;
    EXPECT_FALSE(timers.Queue().IsArmed(self));
}

// Advance(40) gives ticks at 10, 20, 30 and 40. If first kills second at 20, second is already due
// at 20 but is not delivered. If second kills first at 20, first has already run at 20 and only
// its later ticks are lost.
TEST(ManualTimersTest, TimerKilledAfterFallingDueIsNotDelivered) {
    // Both timers fall due at every 10 ms; whichever is armed first runs first and kills
    // the other at the instant that one is also due.
    for (const bool firstKillsSecond : {true, false}) {
        ManualTimers timers;
        std::vector<Tick> log;
        const Clock& clock = timers.GetClock();
        TimerId first = 0;
        TimerId second = 0;
        first = timers.SetTimer(10, [&](TimerId) {
            log.push_back({"first", clock.NowMs()});
            if (firstKillsSecond && clock.NowMs() == 20) {
                timers.KillTimer(second);
            }
        });
        second = timers.SetTimer(10, [&](TimerId) {
            log.push_back({"second", clock.NowMs()});
            if (!firstKillsSecond && clock.NowMs() == 20) {
                timers.KillTimer(first);
            }
        });
        timers.Advance(40);
        const std::vector<Tick> expected =
            firstKillsSecond ? std::vector<Tick>{{"first", 10},
                                                 {"second", 10},
                                                 {"first", 20},
                                                 {"first", 30},
                                                 {"first", 40}}
                             : std::vector<Tick>{{"first", 10},  {"second", 10}, {"first", 20},
                                                 {"second", 20}, {"second", 30}, {"second", 40}};
        EXPECT_EQ(Format(log), Format(expected))
            << (firstKillsSecond ? "first kills second" : "second kills first")
            << ": expected the second line, got the first";
    }
}

// The child is armed at 30 with interval 15, so it is due at 45 and 60. Both fall inside the same
// Advance(60), which shows that timers armed during dispatch are fired, including one due exactly
// at the end time.
TEST(ManualTimersTest, TimersArmedDuringDispatchFireInTheSameAdvance) {
    ManualTimers timers;
    std::vector<Tick> log;
    const Clock& clock = timers.GetClock();
    timers.SetTimer(30, [&](TimerId id) {
        log.push_back({"parent", clock.NowMs()});
        timers.KillTimer(id);
        // Due at 45 and 60: the last exactly at the end of the Advance.
        ArmLogging(timers, clock, 15, "child", log);
    });
    timers.Advance(60);
    const std::vector<Tick> expected = {{"parent", 30}, {"child", 45}, {"child", 60}};
    EXPECT_EQ(Format(log), Format(expected)) << "expected the second line, got the first";

    // A tick delivered at the end of one Advance is not delivered again by the next.
    timers.Advance(0);
    EXPECT_EQ(log.size(), expected.size())
        << "expected Advance(0) to fire nothing, got " << Format(log);
}

// The slow timer is armed at 20, so with a 25 ms interval it ticks at 45, 70 and 95, while fast
// stops after 20.
TEST(ManualTimersTest, CallbackReplacingItsOwnTimerSwitchesInterval) {
    // An animation changing state kills its timer and arms a new one from the callback.
    ManualTimers timers;
    std::vector<Tick> log;
    const Clock& clock = timers.GetClock();
    timers.SetTimer(10, [&](TimerId id) {
        log.push_back({"fast", clock.NowMs()});
        if (clock.NowMs() == 20) {
            timers.KillTimer(id);
            ArmLogging(timers, clock, 25, "slow", log);
        }
    });
    timers.Advance(100);
    const std::vector<Tick> expected = {
        {"fast", 10}, {"fast", 20}, {"slow", 45}, {"slow", 70}, {"slow", 95}};
    EXPECT_EQ(Format(log), Format(expected)) << "expected the second line, got the first";
    // Only the slow timer is left armed; the killed fast timer no longer counts.
    EXPECT_EQ(timers.Queue().ArmedCount(), 1u);
}

// A negative step leaves the clock at 500, so the timer due at 510 neither fires nor loses its
// turn.
TEST(ManualTimersTest, AdvanceNeverMovesTheClockBack) {
    ManualTimers timers(500);
    int fired = 0;
    timers.SetTimer(10, [&](TimerId) { ++fired; });
    timers.Advance(-50);
    EXPECT_EQ(timers.GetClock().NowMs(), 500);
    EXPECT_EQ(fired, 0);
}

// Under Deliver, jumping the clock from 0 to 350 delivers A's ticks due at 100, 200 and 300 and
// B's at 150 and 300, five in all. RunDue returns that count. At 300 A goes before B because A was
// armed first.
TEST(TimerQueueTest, DeliverFiresEveryMissedTickInTimeOrder) {
    ManualClock clock(0);
    TimerQueue queue(clock, TimerQueue::Missed::Deliver);
    std::vector<Tick> log;
    const TimerId a = ArmLogging(queue, clock, 100, "A", log);
    ArmLogging(queue, clock, 150, "B", log);

    clock.Set(350);
    EXPECT_EQ(queue.RunDue(), 5);
    // The clock reads 350 throughout; the order shows the ticks were taken by due time
    // (A100 B150 A200 A300 B300).
    const std::vector<Tick> expected = {{"A", 350}, {"B", 350}, {"A", 350}, {"A", 350}, {"B", 350}};
    EXPECT_EQ(Format(log), Format(expected)) << "expected the second line, got the first";
    // After catching up, A is next due at 400 and B at 450; once A is killed, only B's 450
    // remains.
    EXPECT_EQ(queue.NextDue(), std::optional<std::int64_t>(400));
    EXPECT_EQ(queue.RunDue(), 0) << "expected nothing left due at the same time";

    queue.KillTimer(a);
    EXPECT_EQ(queue.NextDue(), std::optional<std::int64_t>(450));
}

// Under Skip a late timer fires once. Its next due time stays on the old beat if that is still
// ahead of now, otherwise it becomes now plus the interval. For example, at 130 the old beat 200
// is ahead, so it stays 200. At 200 the old beat is not ahead, so it becomes 300. At 350 it
// becomes 450.
TEST(TimerQueueTest, SkipFiresALateTimerOnceAndKeepsCadenceWhenBarelyLate) {
    struct Case {
        std::int64_t now;
        int fired;
        std::int64_t nextDue;
    };
    // Armed at 0 with a 100 ms interval.
    const Case cases[] = {
        {99, 0, 100},   // not yet due
        {100, 1, 200},  // on time
        {130, 1, 200},  // late but within the interval: next tick on the old beat
        {200, 1, 300},  // the ticks due at 100 and 200 merge: next one an interval from now
        {350, 1, 450},  // three ticks missed, one delivered
    };
    for (const Case& c : cases) {
        ManualClock clock(0);
        TimerQueue queue(clock, TimerQueue::Missed::Skip);
        queue.SetTimer(100, [](TimerId) {});
        clock.Set(c.now);
        const int fired = queue.RunDue();
        EXPECT_EQ(fired, c.fired) << "at " << c.now << ": expected " << c.fired << " ticks, got "
                                  << fired;
        EXPECT_EQ(queue.NextDue(), std::optional<std::int64_t>(c.nextDue))
            << "at " << c.now << ": expected the next tick at " << c.nextDue;
    }
}

// RunDue checks the predicate after each callback and stops as soon as it is true. quitter was
// armed first, so it runs first at 10, and other, also due at 10, stays due for the next RunDue.
TEST(TimerQueueTest, RunDueStopsAfterTheCallbackThatAsksForIt) {
    ManualClock clock(0);
    TimerQueue queue(clock, TimerQueue::Missed::Skip);
    bool quit = false;
    std::vector<Tick> log;
    queue.SetTimer(10, [&](TimerId) {
        log.push_back({"quitter", clock.NowMs()});
        quit = true;
    });
    ArmLogging(queue, clock, 10, "other", log);
    clock.Set(10);

    EXPECT_EQ(queue.RunDue([&] { return quit; }), 1);
    EXPECT_EQ(Format(log), Format({{"quitter", 10}})) << "expected the second line, got the first";
    // The tick not delivered is still due.
    EXPECT_EQ(queue.NextDue(), std::optional<std::int64_t>(10));
    EXPECT_EQ(queue.RunDue(), 1);
    EXPECT_EQ(Format(log), Format({{"quitter", 10}, {"other", 10}}));
}

// Until services are installed, CurrentClock gives a SteadyClock and CurrentTimers a default
// object. The clock and the timers are installed separately: CurrentClock reads 777 from the
// installed ManualClock, not 12345 from the ManualTimers' own clock.
TEST(CurrentTimersTest, InstalledServicesReplaceTheDefaultsUntilReset) {
    const Clock& defaultClock = CurrentClock();
    Timers& defaultTimers = CurrentTimers();
    EXPECT_NE(dynamic_cast<const SteadyClock*>(&defaultClock), nullptr)
        << "expected the default clock to be the steady clock";

    ManualTimers manual(12345);
    ManualClock clock(777);
    InstallTimeServices(&clock, &manual);
    EXPECT_EQ(CurrentClock().NowMs(), 777);
    EXPECT_EQ(&CurrentTimers(), &manual);

    // Passing nullptr for both restores the very same default objects. It must run before manual
    // and clock go out of scope, or the globals would refer to destroyed objects.
    InstallTimeServices(nullptr, nullptr);
    EXPECT_EQ(&CurrentClock(), &defaultClock);
    EXPECT_EQ(&CurrentTimers(), &defaultTimers);
}

}  // namespace
}  // namespace kiv
