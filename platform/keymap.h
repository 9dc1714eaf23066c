#pragma once

// The display server's own view of the game keys: which of them are down right
// now, whichever client has the keyboard focus.

#include "platform/keystate.h"

#include <array>

namespace platform {

class Keymap {
public:
    virtual ~Keymap() = default;
    // Asks the server. Every key reads up when it cannot say.
    virtual std::array<bool, kKeyCount> down() const = 0;
    // Sees an event from the server; one that announces a new keyboard
    // mapping has the keys looked up again, and then this returns true.
    virtual bool follow(const void* event) = 0;
};

} // namespace platform
