#pragma once
// Time as the program sees it: one clock and periodic timers whose callbacks run on the
// UI thread in due-time order. Game logic reads time only through these.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace kiv {

// Timer ids are 32-bit, never 0 and never reused within a run.
using TimerId = std::uint32_t;
using TimerCallback = std::function<void(TimerId)>;

// Milliseconds since an arbitrary start.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMs() const = 0;
};

// Periodic timers. A callback may arm or kill timers, its own included.
class Timers {
public:
    virtual ~Timers() = default;
    // Arms a periodic timer; intervals below kMinIntervalMs are raised to it.
    virtual TimerId SetTimer(std::uint32_t intervalMs, TimerCallback callback) = 0;
    // Disarms a timer; a tick that fell due but was not yet delivered is dropped.
    // False when the id is not armed.
    virtual bool KillTimer(TimerId id) = 0;

    // The shortest interval, as on the desktop the game was written for.
    static constexpr std::uint32_t kMinIntervalMs = 10;
};

// The wall clock of the machine (monotonic).
class SteadyClock : public Clock {
public:
    std::int64_t NowMs() const override;
};

// A clock that moves only when told to.
class ManualClock : public Clock {
public:
    explicit ManualClock(std::int64_t startMs = 0) : m_now(startMs) {}
    std::int64_t NowMs() const override { return m_now; }
    void Set(std::int64_t ms) { m_now = ms; }

private:
    std::int64_t m_now;
};

// Timer bookkeeping shared by the event loop and the manual timers.
class TimerQueue : public Timers {
public:
    // What a dispatch does with ticks missed while nobody dispatched:
    // Deliver fires each of them in time order (virtual time, tests);
    // Skip fires a late timer once (the event loop): when its next tick would also be
    // past, it is rescheduled an interval from now; when only slightly late it keeps its
    // beat, so a 50 ms frame timer does not drift by the loop's wake-up latency.
    enum class Missed { Deliver, Skip };

    TimerQueue(const Clock& clock, Missed missed);

    TimerId SetTimer(std::uint32_t intervalMs, TimerCallback callback) override;
    bool KillTimer(TimerId id) override;

    // Fires every tick due at the clock's current time, earliest first (ties in arming
    // order). Returns the number of callbacks run.
    int RunDue();
    // As RunDue(), but returns as soon as `stop` answers true after a callback, so a
    // shutdown requested by one callback is not followed by the next due tick.
    int RunDue(const std::function<bool()>& stop);
    // The earliest due time of any armed timer.
    std::optional<std::int64_t> NextDue() const;
    bool IsArmed(TimerId id) const { return m_timers.count(id) != 0; }
    std::size_t ArmedCount() const { return m_timers.size(); }

private:
    struct Timer {
        std::uint32_t intervalMs;
        std::int64_t due;
        TimerCallback callback;
    };
    int Dispatch(const std::function<bool()>* stop);

    const Clock& m_clock;
    Missed m_missed;
    std::map<TimerId, Timer> m_timers;
    // (due, id) of every armed timer except one whose callback is running; ordering by id
    // breaks ties in arming order because ids only grow.
    std::set<std::pair<std::int64_t, TimerId>> m_schedule;
};

// A manual clock with its timers, for tests and headless virtual time.
class ManualTimers : public Timers {
public:
    explicit ManualTimers(std::int64_t startMs = 0);

    TimerId SetTimer(std::uint32_t intervalMs, TimerCallback callback) override;
    bool KillTimer(TimerId id) override;

    // Moves time forward by `ms`, firing every tick that falls due on the way in time
    // order; during a callback the clock reads that tick's due time.
    void Advance(std::int64_t ms);

    const ManualClock& GetClock() const { return m_clock; }
    const TimerQueue& Queue() const { return m_queue; }

private:
    ManualClock m_clock;
    TimerQueue m_queue;
};

// The clock and timers the program runs on. The event loop, a headless run or a test
// installs its own; nullptr restores the defaults (the steady clock and timers that only
// an event loop would dispatch). The installer keeps ownership.
const Clock& CurrentClock();
Timers& CurrentTimers();
void InstallTimeServices(const Clock* clock, Timers* timers);

}  // namespace kiv
