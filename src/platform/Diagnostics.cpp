#include "platform/Diagnostics.h"

#include <cstdio>
#include <string>

namespace kiv {

namespace {

DiagnosticSink& Sink() {
    static DiagnosticSink sink;
    return sink;
}

bool g_inSink = false;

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

void SetDiagnosticSink(DiagnosticSink sink) { Sink() = std::move(sink); }

}  // namespace kiv
