#include "platform/Shutdown.h"

namespace kiv {

namespace {

bool g_requested = false;
std::string g_reason;

}  // namespace

void RequestShutdown(std::string_view reason) {
    if (g_requested) return;  // the first reason is the one that counts
    g_requested = true;
    g_reason = reason;
}

bool ShutdownRequested() { return g_requested; }

const std::string& ShutdownReason() { return g_reason; }

void ClearShutdownRequest() {
    g_requested = false;
    g_reason.clear();
}

}  // namespace kiv
