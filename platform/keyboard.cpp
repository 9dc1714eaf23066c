#include "platform/keyboard.h"

#include "platform/x11keymap.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <optional>
#include <utility>

namespace platform {

namespace {

// The keypad's arrows and its Page Up come with Qt::KeypadModifier while
// NumLock is off; they are the same game keys.
std::optional<Key> gameKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_PageUp:
        return Key::PageUp;
    case Qt::Key_Space:
        return Key::Space;
    default:
        return std::nullopt;
    }
}

xcb_connection_t* ApplicationX11Connection()
{
#if QT_CONFIG(xcb)
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return x11->connection();
#endif
    return nullptr;
}

} // namespace

KeyboardMonitor::KeyboardMonitor()
    : KeyboardMonitor(ApplicationX11Connection())
{
}

KeyboardMonitor::KeyboardMonitor(xcb_connection_t* x)
    : KeyboardMonitor(x ? std::make_unique<X11Keymap>(x) : nullptr)
{
}

KeyboardMonitor::KeyboardMonitor(std::unique_ptr<Keymap> keymap)
    : m_keymap(std::move(keymap))
{
    m_keymapAnswered.fill(true);
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
        [this](Qt::ApplicationState state) { keyboardChanged(state == Qt::ApplicationActive); });
}

KeyboardMonitor::~KeyboardMonitor() = default;

bool KeyboardMonitor::pressed(Key key)
{
    const std::size_t i = KeyIndex(key);
    bool down = m_down[i];
    if (m_keymap) {
        // One reading serves one tick's polls, a key each. A key polled again
        // means the next tick, however soon it comes, and a fresh reading.
        if (m_keymapAnswered[i]) {
            m_keymapDown = m_keymap->down();
            m_keymapAnswered.fill(false);
        }
        m_keymapAnswered[i] = true;
        down = m_keymapDown[i];
    }
    m_seenDown[i] = m_seenDown[i] || down;
    return std::exchange(m_latched[i], false) || down;
}

void KeyboardMonitor::setLatching(bool on)
{
    m_latching = on;
    m_latched.fill(false);
    // The next poll reads the keymap afresh, not one taken before the switch
    // (the cheat prompt's included).
    m_keymapAnswered.fill(true);
}

void KeyboardMonitor::releaseAll()
{
    m_down.fill(false);
}

void KeyboardMonitor::keyboardChanged(bool ours)
{
    m_seenDown.fill(false);
    // Without the server's keymap, once another program takes the keyboard
    // we see no releases any more: forget every key, or the ship would fly on
    // by itself.
    if (!ours)
        releaseAll();
}

bool KeyboardMonitor::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        // X11 turns a held key into repeated release and press pairs.
        if (!keyEvent->isAutoRepeat()) {
            if (const auto key = gameKey(keyEvent->key())) {
                const std::size_t i = KeyIndex(*key);
                const bool press = type == QEvent::KeyPress;
                m_down[i] = press;
                // A bit, not a count: one press passes the filter again for
                // every widget it propagates to.
                if (press && m_latching && !m_seenDown[i])
                    m_latched[i] = true;
                if (!press)
                    m_seenDown[i] = false;
            }
        }
    } else if (type == QEvent::ApplicationActivate || type == QEvent::ApplicationDeactivate) {
        keyboardChanged(type == QEvent::ApplicationActivate);
    }
    return QObject::eventFilter(watched, event);
}

bool KeyboardMonitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!m_keymap || eventType != "xcb_generic_event_t")
        return false;
    if (m_keymap->follow(message))
        m_keymapAnswered.fill(true);
    return false;
}

} // namespace platform
