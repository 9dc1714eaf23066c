#pragma once

// Polled keyboard: the game asks about a key at the moment of the tick; it
// never sees a key event.

#include <cstddef>

namespace platform {

enum class Key { Left, Right, Up, Down, PageUp, Space };

inline constexpr std::size_t kKeyCount = 6;

constexpr std::size_t KeyIndex(Key key)
{
    return static_cast<std::size_t>(key);
}

class KeyState {
public:
    virtual ~KeyState() = default;
    // Down now, or pressed since the previous poll of that key: a tap that
    // falls between two ticks counts once, at the next one.
    virtual bool pressed(Key key) = 0;
    // Told each time the game timer is switched on or off. Presses are kept
    // for the next poll only while it runs, and switching it either way drops
    // every press kept so far: a key pressed while no tick ran (paused, a
    // dialog open, no game) never acts later. A key still held when the timer
    // starts counts all the same, by its state.
    virtual void setLatching(bool on) = 0;
};

} // namespace platform
