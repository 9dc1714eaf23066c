#pragma once

// The X server's own view of the game keys: which of them are down right now,
// whichever client has the keyboard focus. A key held in another program's
// window counts, and no key can stick because a release went elsewhere.

#include "platform/keymap.h"

#include <array>
#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace platform {

class X11Keymap final : public Keymap {
public:
    // Finds the keycodes of the game keys; the connection stays the caller's.
    explicit X11Keymap(xcb_connection_t* connection);

    // One round trip to the server. Every key reads up when the query fails.
    std::array<bool, kKeyCount> down() const override;
    // Takes an xcb_generic_event_t.
    bool follow(const void* xcbEvent) override;

private:
    // Whether the event announces a new keyboard mapping: the core
    // MappingNotify, or XKB's new keyboard or new map. A client that uses
    // XKB, as the toolkit does, hears of a setxkbmap only through XKB.
    bool announcesNewMapping(const void* xcbEvent) const;
    // Finds every keycode of each game key's keysyms.
    void readMapping();

    xcb_connection_t* m_connection;
    std::uint8_t m_xkbEvent = 0; // the XKB extension's event code; 0 without it
    std::array<std::vector<std::uint8_t>, kKeyCount> m_keycodes;
};

} // namespace platform
