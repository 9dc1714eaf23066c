#pragma once

// The polled keyboard of the real program. On X the server's keymap says which
// keys are down at each poll, whichever window has the focus; elsewhere (the
// offscreen platform, Wayland) our own key events keep one bit per game key,
// cleared when the program loses the keyboard. Either way an application-wide
// event filter latches every press made while the game timer runs, so a tap
// between two polls still counts, though not a press that a poll has already
// seen down. When the server reports a new keyboard mapping, the game keys'
// keycodes are looked up again.

#include "platform/keystate.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <array>
#include <memory>

struct xcb_connection_t;

namespace platform {

class Keymap;

class KeyboardMonitor final : public QObject, public KeyState, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Watches every key event of the application from now on, and reads the
    // X server's keymap when the application runs on X.
    KeyboardMonitor();
    // Reads the keymap through this connection, or only our own key events
    // when it is null.
    explicit KeyboardMonitor(xcb_connection_t* x);
    // Reads this keymap, or only our own key events when it is null.
    explicit KeyboardMonitor(std::unique_ptr<Keymap> keymap);
    ~KeyboardMonitor() override;

    bool pressed(Key key) override;
    void setLatching(bool on) override;
    // Forgets which keys our own events left down; the latches stay, since
    // those presses did happen.
    void releaseAll();

    // Sees every event from the X server and takes none: a new keyboard
    // mapping has the keycodes looked up again.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The application has gained or lost the keyboard.
    void keyboardChanged(bool ours);

    std::array<bool, kKeyCount> m_down {};
    std::array<bool, kKeyCount> m_latched {};
    // The game timer is off until the first game starts.
    bool m_latching = false;
    std::unique_ptr<Keymap> m_keymap;
    std::array<bool, kKeyCount> m_keymapDown {};
    // Keys answered from that reading; all of them when none is to serve.
    std::array<bool, kKeyCount> m_keymapAnswered {};
    // A key that a poll has found down since its last release event. The
    // server sends the press event before the keymap's reply, but the toolkit
    // may hand it to us only after the tick: that press has acted already, so
    // its event latches nothing. A release event ends this, never a poll that
    // finds the key up, since the late press may still be on its way; so does
    // gaining or losing the keyboard, as releases made while another program
    // has it never reach us.
    std::array<bool, kKeyCount> m_seenDown {};
};

} // namespace platform
