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

// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C, a closed terminal) become a
// shutdown request, seen by the next ShutdownRequested, so the game is saved on the way out.
// A second such signal ends the process at once, for a program stuck where no request is
// looked at.
void RequestShutdownOnSignals();

}  // namespace kiv
