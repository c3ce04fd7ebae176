#include "engine/MessageDelivery.h"

#include "util/TestingObject.h"

namespace kiv {

namespace {

int g_depth = 0;
int g_openEvents = 0;
long g_deliveries = 0;
bool g_warned = false;

void BeginEvent() {
    g_deliveries = 0;
    g_warned = false;
}

}  // namespace

MessageDelivery::MessageDelivery(const std::string& receiver, const std::string& message) {
    if (g_depth == 0 && g_openEvents == 0) BeginEvent();
    ++g_depth;
    if (g_deliveries <= kMaxPerEvent) ++g_deliveries;
    const char* why = nullptr;
    if (g_depth > kMaxDepth) {
        why = " Warning: the message went round in a loop and was dropped ";
    } else if (g_deliveries > kMaxPerEvent) {
        why = " Warning: one event caused too many messages; this and the rest are dropped ";
    }
    if (why == nullptr) return;
    m_bDropped = true;
    // One line for the whole event: a runaway would otherwise fill the disk.
    if (g_warned) return;
    g_warned = true;
    LogEvent(receiver + why + message, 10, "General");
}

MessageDelivery::~MessageDelivery() { --g_depth; }

OutsideEvent::OutsideEvent() {
    // Input handled between the steps of a frame is an event of its own; a click replayed
    // by a message belongs to the message's event.
    if (g_depth == 0) BeginEvent();
    ++g_openEvents;
}

OutsideEvent::~OutsideEvent() { --g_openEvents; }

}  // namespace kiv
