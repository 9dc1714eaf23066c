#include "platform/x11keymap.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// X keysyms of each game key, in the order of Key: the main key and its twin
// on the keypad. The keypad's keys are these with NumLock off; the keymap
// knows keycodes, not modifiers, so they count with NumLock on as well.
constexpr std::array<std::array<xcb_keysym_t, 2>, kKeyCount> kKeysyms {{
    {XK_Left, XK_KP_Left},
    {XK_Right, XK_KP_Right},
    {XK_Up, XK_KP_Up},
    {XK_Down, XK_KP_Down},
    {XK_Prior, XK_KP_Prior}, // Page Up
    {XK_space, XK_space}, // no twin
}};

// XKB's event code carries its own event type in the second byte.
constexpr std::uint8_t kXkbNewKeyboardNotify = 0;
constexpr std::uint8_t kXkbMapNotify = 1;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

} // namespace

X11Keymap::X11Keymap(xcb_connection_t* connection)
    : m_connection(connection)
{
    constexpr char kXkb[] = "XKEYBOARD";
    xcb_generic_error_t* error = nullptr;
    const ReplyPtr<xcb_query_extension_reply_t> xkb(xcb_query_extension_reply(
        m_connection, xcb_query_extension(m_connection, sizeof kXkb - 1, kXkb), &error));
    std::free(error);
    if (xkb && xkb->present)
        m_xkbEvent = xkb->first_event;
    readMapping();
}

bool X11Keymap::announcesNewMapping(const void* xcbEvent) const
{
    const auto& event = *static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The top bit marks an event that a client sent; a mapping is a mapping.
    const std::uint8_t type = event.response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY)
        return reinterpret_cast<const xcb_mapping_notify_event_t&>(event).request == XCB_MAPPING_KEYBOARD;
    return m_xkbEvent != 0 && type == m_xkbEvent && (event.pad0 == kXkbNewKeyboardNotify || event.pad0 == kXkbMapNotify);
}

bool X11Keymap::follow(const void* xcbEvent)
{
    if (!announcesNewMapping(xcbEvent))
        return false;
    readMapping();
    return true;
}

void X11Keymap::readMapping()
{
    for (auto& codes : m_keycodes)
        codes.clear();
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    // Errors are taken here, or they would reach the toolkit's event queue.
    xcb_generic_error_t* error = nullptr;
    const ReplyPtr<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(m_connection,
        xcb_get_keyboard_mapping(m_connection, setup->min_keycode, static_cast<std::uint8_t>(count)), &error));
    std::free(error);
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return;
    // A key counts whatever its shift level: the keysym may sit in any column.
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    const int total = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int i = 0; i < total; ++i) {
        const auto keycode = static_cast<std::uint8_t>(first + i / perKeycode);
        for (std::size_t key = 0; key < kKeyCount; ++key) {
            auto& codes = m_keycodes[key];
            const auto& wanted = kKeysyms[key];
            if (std::find(wanted.begin(), wanted.end(), keysyms[i]) != wanted.end()
                && std::find(codes.begin(), codes.end(), keycode) == codes.end())
                codes.push_back(keycode);
        }
    }
}

std::array<bool, kKeyCount> X11Keymap::down() const
{
    std::array<bool, kKeyCount> down {};
    xcb_generic_error_t* error = nullptr;
    const ReplyPtr<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(m_connection, xcb_query_keymap(m_connection), &error));
    std::free(error);
    if (!keymap)
        return down;
    // The reply holds one bit per keycode, keycode 8 * i + b at bit b of byte i.
    for (std::size_t key = 0; key < kKeyCount; ++key) {
        for (const std::uint8_t keycode : m_keycodes[key])
            down[key] = down[key] || ((keymap->keys[keycode / 8] >> (keycode % 8)) & 1) != 0;
    }
    return down;
}

} // namespace platform
