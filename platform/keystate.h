#pragma once

// Polled keyboard: the game asks whether a key is down at the moment of the
// tick; it never sees a key event.

namespace platform {

enum class Key { Left, Right, Up, Down, PageUp, Space };

class KeyState {
public:
    virtual ~KeyState() = default;
    virtual bool isDown(Key key) const = 0;
};

} // namespace platform
