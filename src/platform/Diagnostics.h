#pragma once
// Problems the platform layer notices (a name clash in a folder, a failed write) are
// reported here. Until the game installs its event log as the sink they go to standard
// error, since nothing may write the log before the game creates it.

#include <functional>
#include <string_view>

namespace kiv {

using DiagnosticSink = std::function<void(std::string_view)>;

void ReportDiagnostic(std::string_view text);

// Something the player's helper must learn of even when no log can be kept (the user folder
// cannot be written): always printed to standard error, and written to the sink as well, or
// to the next sink installed when there is none yet.
void ReportNotice(std::string_view text);

// An empty sink restores standard error.
void SetDiagnosticSink(DiagnosticSink sink);

}  // namespace kiv
