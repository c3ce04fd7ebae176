/*
 * Keeps one output file and one severity threshold per event id, in two keyed lists that
 * Initialize fills together and LogEvent reads. An id gets entries only when its file opens, so an
 * id whose file fails to open stays silent. The free functions build, use and drop the single
 * global log, and route platform diagnostics into it while it exists.
 */
#include "util/TestingObject.h"

#include "core/Globals.h"
#include "platform/Diagnostics.h"

TestingObject::~TestingObject() {
    for (auto& entry : m_cStreams) {
        if (entry.item) entry.item->Close();
    }
}

void TestingObject::Initialize(std::string_view eventId, std::string_view eventFile,
                               const void* /*eventWindow*/, std::int16_t severityThreshold) {
    std::unique_ptr<kiv::OutputFile> file =
        kiv::Folder().OpenOutput(g_strAppPath + "\\" + std::string(eventFile), true);
    if (!file) return;  // the folder already reported why
    m_cStreams.Add(eventId, std::move(file));
    m_cThresholds.Add(eventId, severityThreshold);
}

void TestingObject::RegisterNewEventFile(std::string_view eventId, std::string_view eventFile,
                                         std::int16_t severityThreshold) {
    Initialize(eventId, eventFile, nullptr, severityThreshold);
    // Find fails when the open failed, so no header line is written then.
    if (auto* stream = m_cStreams.Find(eventId)) {
        (*stream)->Write("Initializing the Event Log\r\n");
    }
}

void TestingObject::LogEvent(std::string_view message, std::int16_t severity,
                             std::string_view eventId) {
    const std::int16_t* threshold = m_cThresholds.Find(eventId);
    auto* stream = m_cStreams.Find(eventId);
    if (threshold == nullptr || stream == nullptr || !m_bWriteToFile) return;
    // With threshold 10, severity 0 is dropped while 10 and 20 are written.
    if (*threshold > severity) return;
    std::string line(message);
    line += "\r\n";
    (*stream)->Write(line);
}

void LogEvent(std::string_view message, std::int16_t severity, std::string_view eventId) {
    if (g_ptrEventLog) g_ptrEventLog->LogEvent(message, severity, eventId);
}

void CreateGameEventLog() {
    g_ptrEventLog = std::make_unique<TestingObject>();
    g_ptrEventLog->Initialize("general", "general.txt", nullptr, 10);
    kiv::SetDiagnosticSink([](std::string_view text) { LogEvent(text, 10, "General"); });
}

void DropGameEventLog() {
    // The sink is unhooked first, before the log it writes into is destroyed.
    kiv::SetDiagnosticSink(nullptr);
    g_ptrEventLog.reset();
}
