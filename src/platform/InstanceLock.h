#pragma once
// Only one copy of the game runs for a user: the first copy holds an exclusive lock on a
// file in the user folder for as long as it runs; the operating system drops the lock when
// the process ends, however it ends, so a crash never leaves a stale lock behind.

#include <filesystem>

namespace kiv {

class InstanceLock {
public:
    enum class State {
        Held,           // this object holds the lock until it goes
        HeldByAnother,  // another copy (or another lock object) holds it
        Unavailable,    // the file cannot be opened: nothing can be told
    };

    // Tries to take the lock on `file` (created when missing, never emptied).
    explicit InstanceLock(const std::filesystem::path& file);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State GetState() const { return m_state; }

private:
    int m_descriptor = -1;
    State m_state = State::Unavailable;
};

}  // namespace kiv
