#pragma once

// The X server's own view of the game keys: which of them are down right now,
// whichever client has the keyboard focus. A key held in another program's
// window counts, and no key can stick because a release went elsewhere.

#include "platform/keystate.h"

#include <array>
#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace platform {

class X11Keymap {
public:
    // Finds the keycodes of the game keys; the connection stays the caller's.
    explicit X11Keymap(xcb_connection_t* connection);

    // Finds them again, after the server has reported a new keyboard mapping.
    void readMapping();

    // One round trip to the server. Every key reads up when the query fails.
    std::array<bool, kKeyCount> down() const;

private:
    xcb_connection_t* m_connection;
    std::array<std::vector<std::uint8_t>, kKeyCount> m_keycodes;
};

} // namespace platform
