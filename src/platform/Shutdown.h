#pragma once
// The request to end the program. Whoever decides the program must end (the "exitgame"
// command, a fatal data error, the end of a headless run) raises it; the event loop carries
// out the shutdown once the current callback has returned, so nothing is released while
// it is still on the call stack.

#include <string>
#include <string_view>

namespace kiv {

void RequestShutdown(std::string_view reason);
bool ShutdownRequested();
const std::string& ShutdownReason();
// For tests and a fresh start.
void ClearShutdownRequest();

}  // namespace kiv
