// Start-up time and footprint of the real program, on an X server of its
// own and from an empty program folder: the time from the process start to
// the start-up window on the screen, and to the end of the start-up sequence
// (the report of the missing top-scores file opens right then), and the peak
// resident memory once a game has run for a few seconds.
//
// Then the same start-up with a settings file of 50 MB of line feeds, which
// the four readings of the start-up sequence and the options dialog's one
// write each go through whole: their time against the empty folder's, and
// the peak memory they add, against the file's size. Last, settings files of
// 1 GiB and 256 MiB that are one line without an end (sparse, so they take no
// room on the disk): the start-up's peak memory, which must not grow with the
// line, and its time, which must grow no faster than the file. The same for
// a top-scores file whose line 2 is 1 GiB or 256 MiB long (sparse too), with
// nine short lines around it, all of which the start-up reads.

#include "tests/e2e/xsession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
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

std::filesystem::path NewFolder()
{
    char pattern[] = "/tmp/morvella-startup-XXXXXX";
    return mkdtemp(pattern) ? std::filesystem::path(pattern) : std::filesystem::path();
}

constexpr std::size_t kHugeSettings = 50u << 20;
constexpr off_t kLineLessSettings = off_t {1} << 30;
constexpr off_t kQuarterLineLessSettings = kLineLessSettings / 4;

// A settings file of that many NUL bytes and no line end, with no disk used.
bool WriteLineLess(const std::filesystem::path& file, off_t bytes)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool made = fd >= 0 && ::ftruncate(fd, bytes) == 0;
    if (fd >= 0)
        ::close(fd);
    return made;
}

// A top-scores file whose line 2 is that many NUL bytes, between line 1 and
// lines 3 to 10, the NUL bytes taking no disk.
bool WriteLongLineTwo(const std::filesystem::path& file, off_t bytes)
{
    const std::string first = "Ann 4 700\r\n";
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal
    // added in front of a temporary string.
    std::string rest = "\r\n";
    for (int i = 3; i <= 10; ++i)
        rest.append("P").append(std::to_string(i)).append(" 1 10\r\n");
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const auto length = static_cast<off_t>(first.size()) + bytes;
    const bool made = fd >= 0 && ::write(fd, first.data(), first.size()) == static_cast<ssize_t>(first.size())
        && ::ftruncate(fd, length) == 0 && ::lseek(fd, length, SEEK_SET) == length
        && ::write(fd, rest.data(), rest.size()) == static_cast<ssize_t>(rest.size());
    if (fd >= 0)
        ::close(fd);
    return made;
}

enum class Settings { None, LineFeeds, LineLess, QuarterLineLess, TopScoresLine, QuarterTopScoresLine };

struct HugeRun {
    double sequence = 0; // ms to the end of the start-up sequence
    double peakMb = 0;   // peak resident memory then
    double optionsOk = 0; // ms from "&Ok" in the options dialog to the dialog gone
    double peakAfterOkMb = 0;
};

// One start-up from a folder with such a settings file, then "&Ok" in the
// options dialog, except after the line-less files: the write holds the
// file in memory.
std::optional<HugeRun> StartUp(const e2e::XServer& x, Settings settings)
{
    const std::filesystem::path folder = NewFolder();
    if (folder.empty())
        return std::nullopt;
    const std::filesystem::path file = folder / "morvella.ini";
    if (settings == Settings::LineFeeds)
        std::ofstream(file, std::ios::binary) << std::string(kHugeSettings, '\n');
    else if (settings == Settings::LineLess && !WriteLineLess(file, kLineLessSettings))
        return std::nullopt;
    else if (settings == Settings::QuarterLineLess && !WriteLineLess(file, kQuarterLineLessSettings))
        return std::nullopt;
    const std::filesystem::path topScores = folder / "TopScores.dat";
    if (settings == Settings::TopScoresLine && !WriteLongLineTwo(topScores, kLineLessSettings))
        return std::nullopt;
    if (settings == Settings::QuarterTopScoresLine && !WriteLongLineTwo(topScores, kQuarterLineLessSettings))
        return std::nullopt;
    const bool withTopScores = settings == Settings::TopScoresLine || settings == Settings::QuarterTopScoresLine;
    const bool pressOk = settings == Settings::None || settings == Settings::LineFeeds;
    HugeRun run;
    bool shown = false;
    {
        e2e::Game game(x, folder);
        QElapsedTimer timer;
        timer.start();
        game.start();
        const auto window = x.waitForWindow("Morvella", 60s);
        // Only the last failure is reported: with top scores, that the
        // missing settings' level of 0 cannot be shown.
        const auto box = x.waitForWindow(withTopScores ? "Error: 2" : "Error: 3", 60s);
        run.sequence = static_cast<double>(timer.elapsed());
        run.peakMb = PeakResidentMb(game.pid());
        if (window && box && !pressOk) {
            shown = true;
        } else if (window && box) {
            x.key(*box, "Return");
            x.key(*window, "Return");
            QThread::msleep(500);
            if (const auto main = x.waitForWindow("Morvella", 10s))
                x.key(*main, "ctrl+o");
            if (const auto options = x.waitForWindow("Options", 10s)) {
                timer.restart();
                x.key(*options, "Return");
                shown = x.waitForNoWindow("Options", 120s);
                run.optionsOk = static_cast<double>(timer.elapsed());
                run.peakAfterOkMb = PeakResidentMb(game.pid());
            }
        }
    }
    std::filesystem::remove_all(folder);
    return shown ? std::optional<HugeRun>(run) : std::nullopt;
}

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
        const std::filesystem::path folder = NewFolder();
        if (folder.empty())
            return 1;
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
    std::vector<HugeRun> small;
    std::vector<HugeRun> huge;
    std::vector<HugeRun> lineLess;
    std::vector<HugeRun> quarterLineLess;
    std::vector<HugeRun> scoresLine;
    std::vector<HugeRun> quarterScoresLine;
    for (int run = 0; run < 3; ++run) {
        const std::optional<HugeRun> plain = StartUp(x, Settings::None);
        const std::optional<HugeRun> big = StartUp(x, Settings::LineFeeds);
        const std::optional<HugeRun> oneLine = StartUp(x, Settings::LineLess);
        const std::optional<HugeRun> quarterLine = StartUp(x, Settings::QuarterLineLess);
        const std::optional<HugeRun> scores = StartUp(x, Settings::TopScoresLine);
        const std::optional<HugeRun> quarterScores = StartUp(x, Settings::QuarterTopScoresLine);
        if (!plain || !big || !oneLine || !quarterLine || !scores || !quarterScores) {
            std::fprintf(stderr, "a start-up with or without a huge settings or top-scores file did not finish\n");
            return 1;
        }
        small.push_back(*plain);
        huge.push_back(*big);
        lineLess.push_back(*oneLine);
        quarterLineLess.push_back(*quarterLine);
        scoresLine.push_back(*scores);
        quarterScoresLine.push_back(*quarterScores);
    }
    auto median = [](const std::vector<HugeRun>& runs, double HugeRun::*field) {
        std::vector<double> values;
        for (const HugeRun& run : runs)
            values.push_back(run.*field);
        return Median(values);
    };
    const double sequenceRatio = median(huge, &HugeRun::sequence) / median(small, &HugeRun::sequence);
    const double addedMb = median(huge, &HugeRun::peakMb) - median(small, &HugeRun::peakMb);
    const double addedByOkMb = median(huge, &HugeRun::peakAfterOkMb) - median(small, &HugeRun::peakAfterOkMb);
    const double fileMb = static_cast<double>(kHugeSettings) / (1 << 20);

    auto verdict = [](bool ok) { return ok ? "ok" : "MISSED"; };
    std::printf("start-up window shown     %6.0f ms  (median of %d, target <= 250)  %s\n", Median(splash), kRuns,
        verdict(Median(splash) <= 250));
    std::printf("start-up sequence done    %6.0f ms  (median of %d, target <= 400)  %s\n", Median(complete), kRuns,
        verdict(Median(complete) <= 400));
    std::printf("peak resident memory      %6.1f MB  (during a game, target <= 80)  %s\n", memory.front(),
        verdict(memory.front() <= 80));
    std::printf("with 50 MB settings: start-up sequence done %6.0f ms, %4.1f x the empty folder's (target <= 4)  %s\n",
        median(huge, &HugeRun::sequence), sequenceRatio, verdict(sequenceRatio <= 4));
    std::printf("with 50 MB settings: options \"Ok\" %6.0f ms, against %3.0f ms (target <= 2000)  %s\n",
        median(huge, &HugeRun::optionsOk), median(small, &HugeRun::optionsOk), verdict(median(huge, &HugeRun::optionsOk) <= 2000));
    std::printf("with 50 MB settings: peak memory at start-up %5.1f MB, %4.1f MB more (target <= 1.5 x the file)  %s\n",
        median(huge, &HugeRun::peakMb), addedMb, verdict(addedMb / fileMb <= 1.5));
    std::printf("with 50 MB settings: peak memory after \"Ok\"  %5.1f MB, %4.1f MB more (target <= 1.5 x the file)  %s\n",
        median(huge, &HugeRun::peakAfterOkMb), addedByOkMb, verdict(addedByOkMb / fileMb <= 1.5));
    // A file of 1 GiB in one long line, against one of 256 MiB and the empty folder.
    auto longLine = [&](const char* what, const std::vector<HugeRun>& gib, const std::vector<HugeRun>& quarter) {
        const double peakMb = median(gib, &HugeRun::peakMb);
        const double addedByLineMb = peakMb - median(small, &HugeRun::peakMb);
        const double ratio = median(gib, &HugeRun::sequence) / median(quarter, &HugeRun::sequence);
        std::printf("with %s: start-up sequence done %6.0f ms, %4.1f x with 256 MiB (target <= 6)  %s\n", what,
            median(gib, &HugeRun::sequence), ratio, verdict(ratio <= 6));
        std::printf("with %s: peak memory at start-up %5.1f MB, %4.1f MB more (target <= 150 MB, at most 8 MB "
                    "more)  %s\n",
            what, peakMb, addedByLineMb, verdict(peakMb <= 150 && addedByLineMb <= 8));
    };
    longLine("1 GiB line-less settings", lineLess, quarterLineLess);
    longLine("a 1 GiB line 2 in the top scores", scoresLine, quarterScoresLine);
    return 0;
}
