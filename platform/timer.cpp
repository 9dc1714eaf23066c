#include "platform/timer.h"

#include <QElapsedTimer>
#include <QTimer>

namespace platform {

QtTimer::QtTimer(int intervalMs, std::function<void()> onTimeout)
    : m_timer(std::make_unique<QTimer>())
{
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(intervalMs);
    // The timer keeps to its beat: after a late event the next comes at its
    // time on the beat, however soon that is. One less than half an interval
    // after the one before is such a hurried catch-up, and is dropped, so a
    // machine that cannot keep up makes the game slower, never jumpier.
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(),
        [intervalMs, last = QElapsedTimer(), onTimeout = std::move(onTimeout)]() mutable {
            if (last.isValid() && !last.hasExpired(intervalMs / 2))
                return;
            last.start();
            onTimeout();
        });
}

// Defined here because unique_ptr needs the complete QTimer to delete it.
QtTimer::~QtTimer() = default;

void QtTimer::setEnabled(bool on)
{
    if (on)
        m_timer->start();
    else
        m_timer->stop();
}

bool QtTimer::isEnabled() const
{
    return m_timer->isActive();
}

} // namespace platform
