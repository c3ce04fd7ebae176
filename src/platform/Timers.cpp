#include "platform/Timers.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>

namespace kiv {

namespace {

// One counter for every queue, so an id stays unique even when a second event loop or a
// test's manual timers arm timers in the same run.
TimerId g_lastTimerId = 0;

TimerId NextTimerId() {
    if (g_lastTimerId == std::numeric_limits<TimerId>::max()) {
        throw std::overflow_error("timer ids exhausted");
    }
    return ++g_lastTimerId;
}

const Clock* g_installedClock = nullptr;
Timers* g_installedTimers = nullptr;

SteadyClock& DefaultClock() {
    static SteadyClock clock;
    return clock;
}

TimerQueue& DefaultTimers() {
    // Nothing dispatches these until an event loop installs its own; callers still get a
    // working object rather than a null reference.
    static TimerQueue timers(DefaultClock(), TimerQueue::Missed::Skip);
    return timers;
}

}  // namespace

std::int64_t SteadyClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TimerQueue::TimerQueue(const Clock& clock, Missed missed) : m_clock(clock), m_missed(missed) {}

TimerId TimerQueue::SetTimer(std::uint32_t intervalMs, TimerCallback callback) {
    const std::uint32_t interval = std::max(intervalMs, kMinIntervalMs);
    const TimerId id = NextTimerId();
    const std::int64_t due = m_clock.NowMs() + interval;
    m_timers.emplace(id, Timer{interval, due, std::move(callback)});
    m_schedule.emplace(due, id);
    return id;
}

bool TimerQueue::KillTimer(TimerId id) {
    const auto it = m_timers.find(id);
    if (it == m_timers.end()) {
        return false;
    }
    // A timer whose callback is running is not in the schedule; erasing is then a no-op.
    m_schedule.erase({it->second.due, id});
    m_timers.erase(it);
    return true;
}

int TimerQueue::RunDue() { return Dispatch(nullptr); }

int TimerQueue::RunDue(const std::function<bool()>& stop) { return Dispatch(&stop); }

int TimerQueue::Dispatch(const std::function<bool()>* stop) {
    // Read once: a slow callback must not make this call chase a clock that keeps moving.
    // Every fired tick moves its timer at least kMinIntervalMs past its old due time and a
    // timer armed now is due after now, so the loop ends.
    const std::int64_t now = m_clock.NowMs();
    int fired = 0;

    // Puts a timer back after its callback, unless the callback killed it.
    const auto rearm = [this, now](TimerId id, std::int64_t due, TimerCallback&& callback) {
        const auto it = m_timers.find(id);
        if (it == m_timers.end()) {
            return;
        }
        Timer& timer = it->second;
        timer.callback = std::move(callback);
        std::int64_t next = due + timer.intervalMs;
        if (m_missed == Missed::Skip && next <= now) {
            next = now + timer.intervalMs;
        }
        timer.due = next;
        m_schedule.emplace(next, id);
    };

    while (!m_schedule.empty()) {
        const auto [due, id] = *m_schedule.begin();
        if (due > now) {
            break;
        }
        m_schedule.erase(m_schedule.begin());
        // Moved out for the call: a callback that kills its own timer must not destroy the
        // function object it is running in.
        TimerCallback callback = std::move(m_timers.at(id).callback);
        try {
            callback(id);
        } catch (...) {
            rearm(id, due, std::move(callback));
            throw;
        }
        ++fired;
        rearm(id, due, std::move(callback));
        if (stop != nullptr && *stop && (*stop)()) {
            break;
        }
    }
    return fired;
}

std::optional<std::int64_t> TimerQueue::NextDue() const {
    if (m_schedule.empty()) {
        return std::nullopt;
    }
    return m_schedule.begin()->first;
}

ManualTimers::ManualTimers(std::int64_t startMs)
    : m_clock(startMs), m_queue(m_clock, TimerQueue::Missed::Deliver) {}

TimerId ManualTimers::SetTimer(std::uint32_t intervalMs, TimerCallback callback) {
    return m_queue.SetTimer(intervalMs, std::move(callback));
}

bool ManualTimers::KillTimer(TimerId id) { return m_queue.KillTimer(id); }

void ManualTimers::Advance(std::int64_t ms) {
    // Time never runs backwards, also not when a callback advances these timers itself.
    const std::int64_t end = m_clock.NowMs() + std::max<std::int64_t>(ms, 0);
    for (auto next = m_queue.NextDue(); next && *next <= end; next = m_queue.NextDue()) {
        m_clock.Set(std::max(*next, m_clock.NowMs()));
        // The earliest tick is due now, so each round fires at least one; the check only
        // guards against a queue that stops keeping that promise.
        if (m_queue.RunDue() == 0) {
            break;
        }
    }
    m_clock.Set(std::max(end, m_clock.NowMs()));
}

const Clock& CurrentClock() {
    return g_installedClock != nullptr ? *g_installedClock : DefaultClock();
}

Timers& CurrentTimers() {
    return g_installedTimers != nullptr ? *g_installedTimers : DefaultTimers();
}

void InstallTimeServices(const Clock* clock, Timers* timers) {
    g_installedClock = clock;
    g_installedTimers = timers;
}

}  // namespace kiv
