/*
 * Keeps one process-wide shutdown request with its reason. SIGTERM, SIGINT and SIGHUP become a
 * request lazily: the handler only stores the signal number, and ShutdownRequested turns it into a
 * request with a fixed reason the next time it is polled.
 */
#include "platform/Shutdown.h"

#include <unistd.h>

#include <csignal>

namespace kiv {

namespace {

bool g_requested = false;
std::string g_reason;
volatile std::sig_atomic_t g_signal = 0;

void OnSignal(int signal) {
    // A second signal before ClearShutdownRequest exits at once with the shell's 128 + signal
    // status, e.g. 130 for SIGINT.
    if (g_signal != 0) ::_exit(128 + signal);
    g_signal = signal;
}

}  // namespace

void RequestShutdown(std::string_view reason) {
    if (g_requested) return;  // the first reason is the one that counts
    g_requested = true;
    g_reason = reason;
}

bool ShutdownRequested() {
    if (const int signal = g_signal; signal != 0 && !g_requested) {
        RequestShutdown(signal == SIGHUP   ? "the session ended (SIGHUP)"
                        : signal == SIGINT ? "interrupted (SIGINT)"
                                           : "asked to end (SIGTERM)");
    }
    return g_requested;
}

const std::string& ShutdownReason() { return g_reason; }

void ClearShutdownRequest() {
    g_signal = 0;
    g_requested = false;
    g_reason.clear();
}

void RequestShutdownOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace kiv
