// Frame pacing of the real main window: a game runs for ten seconds on an X
// server of its own, and every tick's start is stamped. Prints the interval's
// median, 99th percentile and maximum, and the process's CPU use.

#include "assets/pictures.h"
#include "game/mainwindow.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keyboard.h"
#include "platform/sdlsound.h"
#include "platform/random.h"
#include "tests/e2e/xsession.h"

#include <QApplication>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The tick polls Left first: each poll is the start of a tick. The real
// keyboard answers, so its cost is part of the CPU figure.
class StampingKeys final : public platform::KeyState {
public:
    bool pressed(platform::Key key) override
    {
        if (key == platform::Key::Left)
            stamps.push_back(Clock::now());
        return m_keyboard.pressed(key);
    }
    std::vector<Clock::time_point> stamps;

private:
    platform::KeyboardMonitor m_keyboard;
};

double CpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

} // namespace

int main(int argc, char** argv)
{
    e2e::XServer x;
    if (!x.running()) {
        std::fprintf(stderr, "Xvfb could not be started\n");
        return 1;
    }
    qputenv("DISPLAY", x.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);

    StampingKeys keys;
    platform::SystemClock clock;
    platform::TimeSeededRandom random;
    platform::QtDialogs dialogs;
    platform::SdlSoundPlayer sound;
    game::GameState state;
    const assets::GamePictures pictures = assets::DrawGamePictures();
    game::MainWindow window(state, game::Services {clock, keys, random, dialogs, sound, {}}, pictures);
    window.show();
    window.StartGame();

    constexpr int kSeconds = 10;
    double cpuAtStart = 0;
    Clock::time_point wallAtStart;
    // The first second settles the window; the next ten are measured.
    QTimer::singleShot(1000, Qt::PreciseTimer, &app, [&] {
        keys.stamps.clear();
        cpuAtStart = CpuSeconds();
        wallAtStart = Clock::now();
    });
    QTimer::singleShot(1000 + kSeconds * 1000, Qt::PreciseTimer, &app, &QCoreApplication::quit);
    QApplication::exec();

    const double wall = std::chrono::duration<double>(Clock::now() - wallAtStart).count();
    const double cpu = (CpuSeconds() - cpuAtStart) / wall * 100;
    std::vector<double> intervals;
    for (std::size_t i = 1; i < keys.stamps.size(); ++i)
        intervals.push_back(std::chrono::duration<double, std::milli>(keys.stamps[i] - keys.stamps[i - 1]).count());
    if (intervals.empty()) {
        std::fprintf(stderr, "no ticks ran\n");
        return 1;
    }
    const double median = Percentile(intervals, 0.5);
    const double p99 = Percentile(intervals, 0.99);
    const double worst = *std::max_element(intervals.begin(), intervals.end());
    auto verdict = [](bool ok) { return ok ? "ok" : "MISSED"; };
    std::printf("ticks measured      %zu in %.1f s\n", intervals.size(), wall);
    std::printf("interval median     %6.2f ms  (target 20 +- 0.5)  %s\n", median, verdict(std::abs(median - 20) <= 0.5));
    std::printf("interval p99        %6.2f ms  (target <= 23)      %s\n", p99, verdict(p99 <= 23));
    std::printf("interval max        %6.2f ms\n", worst);
    std::printf("CPU                 %6.2f %% of one core (target <= 4) %s\n", cpu, verdict(cpu <= 4));
    return 0;
}
