/*
 * Wraps a QTimer behind an on/off flag; switching it on while it already runs starts the interval
 * over.
 */
#include "platform/timer.h"

#include <QTimer>

namespace platform {

QtTimer::QtTimer(int intervalMs, std::function<void()> onTimeout)
    : m_timer(std::make_unique<QTimer>())
{
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(intervalMs);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), std::move(onTimeout));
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
