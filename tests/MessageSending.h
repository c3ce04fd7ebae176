#pragma once
// Messages sent to an object as the logic layer sends them: no sender.

#include <string>

#include "engine/IGameObject.h"

// Carries the message out (verification off).
inline void Send(IMessageTarget& target, const std::string& message) {
    bool isValid = false;
    target.HandleMessage(message, nullptr, false, isValid);
}

// The verification answer to the message; isValid starts true, as the walker sets it.
inline bool Verify(IMessageTarget& target, const std::string& message) {
    bool isValid = true;
    target.HandleMessage(message, nullptr, true, isValid);
    return isValid;
}
