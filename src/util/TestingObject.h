#pragma once
// The event log: diagnostic lines written to text files in the program folder, one file
// and one severity threshold per log id. The game registers the single log "general"
// (general.txt, threshold 10); severities in use are 0, 10 and 20.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ProgramFolder.h"
#include "util/KeyedList.h"

class TestingObject {
public:
    TestingObject() = default;
    ~TestingObject();  // closes the files in registration order
    TestingObject(const TestingObject&) = delete;
    TestingObject& operator=(const TestingObject&) = delete;

    // Registers a log: creates `eventFile` in the program folder empty (replacing an earlier
    // one) and keeps its threshold. `eventWindow` is accepted and not used. A file that
    // cannot be created leaves the log silent.
    void Initialize(std::string_view eventId, std::string_view eventFile, const void* eventWindow,
                    std::int16_t severityThreshold);
    // The same, and the new file starts with "Initializing the Event Log".
    void RegisterNewEventFile(std::string_view eventId, std::string_view eventFile,
                              std::int16_t severityThreshold);
    // Writes `message` as one line (CR LF) when `severity` reaches the log's threshold.
    // An id that was never registered is ignored.
    void LogEvent(std::string_view message, std::int16_t severity, std::string_view eventId);

    bool WriteToFile() const { return m_bWriteToFile; }
    void SetWriteToFile(bool on) { m_bWriteToFile = on; }

private:
    kiv::KeyedList<std::unique_ptr<kiv::OutputFile>> m_cStreams;
    kiv::KeyedList<std::int16_t> m_cThresholds;
    bool m_bWriteToFile = true;
};

// Logs through g_ptrEventLog; does nothing while the game has no event log.
void LogEvent(std::string_view message, std::int16_t severity, std::string_view eventId);

// Creates the game's event log ("general" in general.txt, threshold 10) as g_ptrEventLog,
// and sends the platform layer's diagnostics into it from then on.
void CreateGameEventLog();
// Drops the game's event log, closing its file; diagnostics go to standard error again.
void DropGameEventLog();
