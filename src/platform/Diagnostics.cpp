#include "platform/Diagnostics.h"

#include <cstdio>
#include <string>
#include <vector>

namespace kiv {

namespace {

DiagnosticSink& Sink() {
    static DiagnosticSink sink;
    return sink;
}

bool g_inSink = false;

// Notices given before any sink was installed, for the first one to receive.
std::vector<std::string>& Pending() {
    static std::vector<std::string> pending;
    return pending;
}

}  // namespace

void ReportDiagnostic(std::string_view text) {
    // A report raised while the sink itself runs (the log opening its file) goes to
    // standard error rather than back into the sink.
    if (Sink() && !g_inSink) {
        g_inSink = true;
        Sink()(text);
        g_inSink = false;
        return;
    }
    std::fprintf(stderr, "kivdoctor: %.*s\n", static_cast<int>(text.size()), text.data());
}

void ReportNotice(std::string_view text) {
    std::fprintf(stderr, "kivdoctor: %.*s\n", static_cast<int>(text.size()), text.data());
    if (!Sink()) {
        Pending().emplace_back(text);
    } else if (!g_inSink) {
        g_inSink = true;
        Sink()(text);
        g_inSink = false;
    }
}

void SetDiagnosticSink(DiagnosticSink sink) {
    Sink() = std::move(sink);
    std::vector<std::string> pending;
    pending.swap(Pending());
    // Removing the sink ends a run (or a test): its notices belong to no later one.
    if (!Sink()) return;
    for (const std::string& text : pending) ReportDiagnostic(text);
}

}  // namespace kiv
