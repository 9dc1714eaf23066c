// Start-up time and footprint of the real program, on an X server of its
// own and from an empty program folder: the time from the process start to
// the start-up window on the screen, and to the end of the start-up sequence
// (the report of the missing top-scores file opens right then), and the peak
// resident memory once a game has run for a few seconds.

#include "tests/e2e/xsession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// VmHWM, the peak resident set, in megabytes.
double PeakResidentMb(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024;
    }
    return -1;
}

// Only the figures on the console.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(Quiet);
    QCoreApplication app(argc, argv);
    e2e::XServer x;
    if (!x.running()) {
        std::fprintf(stderr, "Xvfb could not be started\n");
        return 1;
    }
    constexpr int kRuns = 5;
    std::vector<double> splash;
    std::vector<double> complete;
    std::vector<double> memory;
    for (int run = 0; run < kRuns; ++run) {
        char pattern[] = "/tmp/morvella-startup-XXXXXX";
        if (!mkdtemp(pattern))
            return 1;
        const std::filesystem::path folder = pattern;
        {
            e2e::Game game(x, folder);
            QElapsedTimer timer;
            timer.start();
            game.start();
            const auto window = x.waitForWindow("Morvella", 10s);
            splash.push_back(static_cast<double>(timer.elapsed()));
            const auto box = x.waitForWindow("Error: 3", 10s);
            complete.push_back(static_cast<double>(timer.elapsed()));
            if (!window || !box) {
                std::fprintf(stderr, "the start-up window or its report did not appear\n");
                return 1;
            }
            if (run == 0) {
                // A game of a few seconds for the footprint.
                x.key(*box, "Return");
                x.key(*window, "Return");
                QThread::msleep(500);
                x.key(*window, "ctrl+n");
                if (const auto ship = x.waitForWindow("Choose Your Ship"))
                    x.key(*ship, "Return");
                x.keyDown(*window, "space");
                QThread::msleep(5000);
                x.keyUp(*window, "space");
                memory.push_back(PeakResidentMb(game.pid()));
            }
        }
        std::filesystem::remove_all(folder);
    }
    auto verdict = [](bool ok) { return ok ? "ok" : "MISSED"; };
    std::printf("start-up window shown     %6.0f ms  (median of %d, target <= 250)  %s\n", Median(splash), kRuns,
        verdict(Median(splash) <= 250));
    std::printf("start-up sequence done    %6.0f ms  (median of %d, target <= 400)  %s\n", Median(complete), kRuns,
        verdict(Median(complete) <= 400));
    std::printf("peak resident memory      %6.1f MB  (during a game, target <= 80)  %s\n", memory.front(),
        verdict(memory.front() <= 80));
    return 0;
}
