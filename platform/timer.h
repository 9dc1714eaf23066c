#pragma once

// A timer with an interval and an Enabled flag, like the game timer that
// drives the ticks. Switching it off stops every further event until it is
// switched on again.

#include <functional>
#include <memory>

class QTimer;

namespace platform {

class Timer {
public:
    virtual ~Timer() = default;
    virtual void setEnabled(bool on) = 0;
    virtual bool isEnabled() const = 0;
};

// A precise Qt timer: the default coarse timer may drift by 5 %. No event
// comes within half an interval of the one before.
class QtTimer final : public Timer {
public:
    QtTimer(int intervalMs, std::function<void()> onTimeout);
    ~QtTimer() override;
    void setEnabled(bool on) override;
    bool isEnabled() const override;

private:
    std::unique_ptr<QTimer> m_timer;
};

} // namespace platform
