#include "platform/keyboard.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <optional>

namespace platform {

namespace {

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

} // namespace

KeyboardMonitor::KeyboardMonitor()
{
    QCoreApplication::instance()->installEventFilter(this);
    // When another program takes the keyboard we see no releases any more:
    // forget every key, or the ship would fly on by itself.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            releaseAll();
    });
}

KeyboardMonitor::~KeyboardMonitor() = default;

bool KeyboardMonitor::isDown(Key key) const
{
    return m_down[static_cast<std::size_t>(key)];
}

void KeyboardMonitor::releaseAll()
{
    m_down.fill(false);
}

bool KeyboardMonitor::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        // X11 turns a held key into repeated release and press pairs.
        if (!keyEvent->isAutoRepeat()) {
            if (const auto key = gameKey(keyEvent->key()))
                m_down[static_cast<std::size_t>(*key)] = type == QEvent::KeyPress;
        }
    } else if (type == QEvent::ApplicationDeactivate) {
        releaseAll();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
