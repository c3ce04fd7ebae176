#pragma once
// Problems the platform layer notices (a name clash in a folder, a failed write) are
// reported here. Until the game installs its event log as the sink they go to standard
// error, since nothing may write the log before the game creates it.

#include <functional>
#include <string_view>

namespace kiv {

using DiagnosticSink = std::function<void(std::string_view)>;

void ReportDiagnostic(std::string_view text);

// An empty sink restores standard error.
void SetDiagnosticSink(DiagnosticSink sink);

}  // namespace kiv
