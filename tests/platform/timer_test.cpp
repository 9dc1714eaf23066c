#include "platform/timer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

// An event that runs late, as a tick on a busy machine does, is not followed
// by a hurried one to catch up with the beat.
TEST(QtTimer, NoEventComesWithinHalfAnIntervalOfTheOneBefore)
{
    constexpr int kIntervalMs = 20;
    QElapsedTimer clock;
    std::vector<qint64> starts; // microseconds
    QEventLoop loop;
    platform::QtTimer timer(kIntervalMs, [&] {
        starts.push_back(clock.nsecsElapsed() / 1000);
        // The first keeps the loop until 2 ms before the third's time on the
        // beat, 60 ms after the start.
        if (starts.size() == 1)
            QThread::msleep(38);
        if (starts.size() == 4)
            loop.quit();
    });
    clock.start();
    timer.setEnabled(true);
    loop.exec();
    timer.setEnabled(false);
    ASSERT_EQ(starts.size(), 4u);
    // The stamps are taken a moment after the timer's own reading, which a
    // busy machine may stretch: a few milliseconds are allowed for that.
    constexpr qint64 kSlackUs = 3000;
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], kIntervalMs * 1000 / 2 - kSlackUs) << "event " << i;
}

} // namespace
