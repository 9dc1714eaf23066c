// Frame pacing of the real main window: a game runs on an X server of its
// own, and every tick's start is stamped. Prints the interval's median, 99th
// percentile and maximum over ten seconds, and the process's CPU use.
//
// Then the cost of sound, into a PulseAudio server of the benchmark's own:
// the CPU use with Space held, ten seconds with sound off against ten with
// it on, and the time from each play of a sound to its first samples at the
// server's sink.

#include "assets/pictures.h"
#include "game/mainwindow.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keyboard.h"
#include "platform/sdlsound.h"
#include "platform/random.h"
#include "tests/e2e/pulseserver.h"
#include "tests/e2e/xsession.h"

#include <QApplication>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The tick polls Left first: each poll is the start of a tick. The real
// keyboard answers, so its cost is part of the CPU figure; Space can be held
// down from here.
class StampingKeys final : public platform::KeyState {
public:
    bool pressed(platform::Key key) override
    {
        if (key == platform::Key::Left)
            stamps.push_back(Clock::now());
        const bool down = m_keyboard.pressed(key);
        return down || (holdSpace && key == platform::Key::Space);
    }
    void setLatching(bool on) override { m_keyboard.setLatching(on); }
    std::vector<Clock::time_point> stamps;
    bool holdSpace = false;

private:
    platform::KeyboardMonitor m_keyboard;
};

// The real player, with the moment of every play.
class StampingSound final : public platform::SoundPlayer {
public:
    void play(const std::filesystem::path& wavFile) override
    {
        plays.push_back(Clock::now());
        m_player.play(wavFile);
    }
    void silence() override { m_player.silence(); }
    std::vector<Clock::time_point> plays;

private:
    platform::SdlSoundPlayer m_player;
};

// When a sample of the recording was at the sink: the recorder's file is
// looked at now and then, and the sample last in it had been played by then.
// The earliest such bound over all looks holds for every sample, and
// overstates the delay by what the recorder's own latency leaves.
class SinkClock {
public:
    void look(const e2e::Recorder& recorder)
    {
        const double start = Seconds(Clock::now()) - static_cast<double>(recorder.sampleCount()) / e2e::Recorder::kRate;
        m_start = std::min(m_start, start);
    }
    double at(std::size_t sample) const { return m_start + static_cast<double>(sample) / e2e::Recorder::kRate; }
    static double Seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

private:
    double m_start = 1e300;
};

// The first sample of each sound that follows a silence of at least 20 ms.
std::vector<std::size_t> Onsets(const std::vector<std::int16_t>& samples)
{
    constexpr int kHeard = 3000;
    constexpr std::size_t kSilence = e2e::Recorder::kRate / 50;
    std::vector<std::size_t> onsets;
    std::size_t quiet = kSilence;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < kHeard) {
            ++quiet;
            continue;
        }
        if (quiet >= kSilence)
            onsets.push_back(i);
        quiet = 0;
    }
    return onsets;
}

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
    // The sound goes to a server of our own, which SDL finds as any client
    // would: through the environment.
    e2e::PulseServer pulse;
    if (!pulse.running()) {
        std::fprintf(stderr, "no PulseAudio server: %s\n", qPrintable(pulse.failure()));
        return 1;
    }
    const QProcessEnvironment pulseEnvironment = pulse.clientEnvironment();
    for (const QString& name : pulseEnvironment.keys())
        qputenv(name.toLocal8Bit().constData(), pulseEnvironment.value(name).toLocal8Bit());
    qputenv("DISPLAY", x.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);

    // Sounds short enough to leave a silence between two firings.
    const testing_support::TempFolder programFolder;
    std::filesystem::create_directory(programFolder.path() / "snds");
    testing_support::WriteToneWav(programFolder.path() / "snds" / "fire.wav", {{1800, 50}});
    testing_support::WriteToneWav(programFolder.path() / "snds" / "explode.wav", {{1200, 50}});
    testing_support::WriteToneWav(programFolder.path() / "snds" / "intro.wav", {{2400, 50}});

    StampingKeys keys;
    platform::SystemClock clock;
    platform::TimeSeededRandom random;
    platform::QtDialogs dialogs;
    StampingSound sound;
    game::GameState state;
    const assets::GamePictures pictures = assets::DrawGamePictures();
    game::MainWindow window(state, game::Services {clock, keys, random, dialogs, sound, programFolder.path()}, pictures);
    window.show();
    window.StartGame();

    // The phases, one after the other; each measured one gives the CPU use
    // over its time.
    struct Phase {
        const char* name;
        int milliseconds;
        std::function<void()> begin;
        double cpu = -1; // % of one core; not measured when negative
    };
    constexpr int kSeconds = 10;
    std::unique_ptr<e2e::Recorder> recorder;
    SinkClock sinkClock;
    QTimer looks;
    looks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&looks, &QTimer::timeout, [&] { sinkClock.look(*recorder); });
    std::vector<Phase> phases {
        {"settle", 1000, [] {}, -1},
        {"no keys, sound off", kSeconds * 1000, [&] { keys.stamps.clear(); }, 0},
        {"Space held, sound off", kSeconds * 1000, [&] { keys.holdSpace = true; }, 0},
        {"settle with sound on", 1000, [&] { state.SoundOn = true; }, -1},
        {"Space held, sound on", kSeconds * 1000, [] {}, 0},
        {"delay to the sink", 6000, [&] {
             recorder = std::make_unique<e2e::Recorder>(pulse, pulse.folder() / "recording.raw");
             sound.plays.clear();
             looks.start(5);
         }, -1},
    };
    std::vector<Clock::time_point> tickStamps;
    std::size_t current = 0;
    double cpuAtStart = 0;
    Clock::time_point wallAtStart;
    std::function<void()> next = [&] {
        if (current > 0) {
            Phase& ended = phases[current - 1];
            if (ended.cpu >= 0) {
                const double wall = std::chrono::duration<double>(Clock::now() - wallAtStart).count();
                ended.cpu = (CpuSeconds() - cpuAtStart) / wall * 100;
            }
            if (current == 2)
                tickStamps = keys.stamps;
        }
        if (current == phases.size()) {
            looks.stop();
            QCoreApplication::quit();
            return;
        }
        Phase& phase = phases[current++];
        phase.begin();
        cpuAtStart = CpuSeconds();
        wallAtStart = Clock::now();
        QTimer::singleShot(phase.milliseconds, Qt::PreciseTimer, &app, next);
    };
    next();
    QApplication::exec();

    std::vector<double> intervals;
    for (std::size_t i = 1; i < tickStamps.size(); ++i)
        intervals.push_back(std::chrono::duration<double, std::milli>(tickStamps[i] - tickStamps[i - 1]).count());
    if (intervals.empty()) {
        std::fprintf(stderr, "no ticks ran\n");
        return 1;
    }
    const double median = Percentile(intervals, 0.5);
    const double p99 = Percentile(intervals, 0.99);
    const double worst = *std::max_element(intervals.begin(), intervals.end());
    auto verdict = [](bool ok) { return ok ? "ok" : "MISSED"; };
    std::printf("ticks measured      %zu in %d s\n", intervals.size(), kSeconds);
    std::printf("interval median     %6.2f ms  (target 20 +- 0.5)  %s\n", median, verdict(std::abs(median - 20) <= 0.5));
    std::printf("interval p99        %6.2f ms  (target <= 23)      %s\n", p99, verdict(p99 <= 23));
    std::printf("interval max        %6.2f ms\n", worst);
    std::printf("CPU                 %6.2f %% of one core (target <= 4) %s\n", phases[1].cpu, verdict(phases[1].cpu <= 4));

    const double soundCost = phases[4].cpu - phases[2].cpu;
    std::printf("CPU, Space held     %6.2f %% sound off, %.2f %% sound on: sound costs %.2f points (target <= 1.5) %s\n",
        phases[2].cpu, phases[4].cpu, soundCost, verdict(soundCost <= 1.5));

    // Each sound heard is matched with the last play before it.
    std::vector<double> delays;
    if (recorder && recorder->running()) {
        for (const std::size_t onset : Onsets(recorder->samples())) {
            const double heard = sinkClock.at(onset);
            double played = -1;
            for (const Clock::time_point stamp : sound.plays) {
                if (SinkClock::Seconds(stamp) <= heard)
                    played = SinkClock::Seconds(stamp);
            }
            if (played >= 0)
                delays.push_back((heard - played) * 1000);
        }
    }
    if (delays.empty()) {
        std::printf("delay to the sink   no sound heard  MISSED\n");
        return 0;
    }
    const double delay = Percentile(delays, 0.5);
    std::printf("delay to the sink   median %.1f ms, max %.1f ms over %zu sounds (target median <= 30) %s\n", delay,
        *std::max_element(delays.begin(), delays.end()), delays.size(), verdict(delay <= 30));
    return 0;
}
