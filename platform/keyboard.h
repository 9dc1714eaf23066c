#pragma once

// The key table behind the polled keyboard. An application-wide event filter
// sets and clears one bit per game key, so the keys act whichever of the
// program's windows has the focus, a dialog included.

#include "platform/keystate.h"

#include <QObject>

#include <array>

namespace platform {

class KeyboardMonitor final : public QObject, public KeyState {
    Q_OBJECT
public:
    // Watches every key event of the application from now on.
    KeyboardMonitor();
    ~KeyboardMonitor() override;

    bool isDown(Key key) const override;
    void releaseAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<bool, 6> m_down {};
};

} // namespace platform
