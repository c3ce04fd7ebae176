#pragma once
// How much message work one outside event may cause. Messages are handled synchronously,
// so a message that keeps coming back overflows the stack, and objects that answer each
// other's messages can multiply the work without end. Every delivery counts its nesting
// and the deliveries of the outside event (a click, a key, a tick) that caused it; past
// either bound the delivery is dropped, with one warning in the event log for the event.

#include <string>

namespace kiv {

class MessageDelivery {
public:
    // One delivery of `message` to `receiver` (named in the warning when it is dropped).
    MessageDelivery(const std::string& receiver, const std::string& message);
    ~MessageDelivery();
    MessageDelivery(const MessageDelivery&) = delete;
    MessageDelivery& operator=(const MessageDelivery&) = delete;

    // True when the receiver must not handle the message.
    bool Dropped() const { return m_bDropped; }

    // Deeper than this, a message has come back around.
    static constexpr int kMaxDepth = 64;
    // More than this for one outside event, objects are feeding each other.
    static constexpr long kMaxPerEvent = 10000;

private:
    bool m_bDropped = false;
};

// Marks one outside event for as long as it lives: the deliveries it causes are counted
// together. A mark made while a message is being handled belongs to that message's event;
// a delivery made while no event is marked counts as an event of its own.
class OutsideEvent {
public:
    OutsideEvent();
    ~OutsideEvent();
    OutsideEvent(const OutsideEvent&) = delete;
    OutsideEvent& operator=(const OutsideEvent&) = delete;
};

}  // namespace kiv
