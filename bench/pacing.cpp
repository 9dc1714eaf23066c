// Frame pacing of the real main window: a game runs on an X server of its
// own, and every tick's start is stamped. Prints the interval's median, 99th
// percentile and maximum over ten seconds, and the process's CPU use.
//
// Then the cost of sound, into a PulseAudio server of the benchmark's own:
// the CPU use with Space held, ten seconds with sound off against ten with
// it on, and the time from each play of a sound to its first samples at the
// server's sink. What is left of that cost once sound cannot be heard, in
// the game's process and in the server's: Space held after sound was
// switched off, against the same before sound was ever on; a game paused
// with sound on, against one paused with sound off. Last, how much longer a
// sound that finds the device closed, because nothing played for a while,
// takes to reach the sink than one played into the open device a second
// later.

#include "assets/pictures.h"
#include "game/mainwindow.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keyboard.h"
#include "game/sound.h"
#include "game/startgame.h"
#include "platform/sdlsound.h"
#include "platform/random.h"
#include "tests/e2e/pulseserver.h"
#include "tests/e2e/xsession.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <functional>
#include <memory>
#include <optional>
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

// SDL's audio thread in this process: the device is open.
bool AudioDeviceOpen()
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name.rfind("SDLAudio", 0) == 0)
            return true;
    }
    return false;
}

// The real player, with the moment of every play, and, when asked to,
// whether the device was open then.
class StampingSound final : public platform::SoundPlayer {
public:
    void play(const std::filesystem::path& wavFile) override
    {
        plays.push_back({Clock::now(), noteDevice && !AudioDeviceOpen(), wavFile.filename()});
        m_player.play(wavFile);
    }
    void silence() override { m_player.silence(); }

    struct Play {
        Clock::time_point at;
        bool deviceClosed;
        std::filesystem::path file;
    };
    std::vector<Play> plays;
    bool noteDevice = false;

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
    std::vector<std::size_t> onsets;
    for (const e2e::Sounding& sounding : e2e::Soundings(samples, e2e::Recorder::kRate / 50))
        onsets.push_back(sounding.first);
    return onsets;
}

// The time from each play to the sound it starts at the sink: each sound
// heard is matched with the last play before it.
std::vector<double> Delays(const e2e::Recorder& recorder, const SinkClock& sinkClock,
    const std::vector<StampingSound::Play>& plays)
{
    std::vector<double> delays;
    for (const std::size_t onset : Onsets(recorder.samples())) {
        const double heard = sinkClock.at(onset);
        double played = -1;
        for (const StampingSound::Play& play : plays) {
            if (SinkClock::Seconds(play.at) <= heard)
                played = SinkClock::Seconds(play.at);
        }
        if (played >= 0)
            delays.push_back((heard - played) * 1000);
    }
    return delays;
}

// For each shot whose sound found the device closed and the next one, played
// a second later into the open device, how much longer the first took to
// reach the sink. Each play is matched with the first sound heard from a
// little before it (only the shots sound then): the sink's clock may be off
// by a few milliseconds, which the difference of two plays a second apart
// cancels.
std::vector<double> ReopenCosts(const e2e::Recorder& recorder, const SinkClock& sinkClock,
    const std::vector<StampingSound::Play>& plays)
{
    std::vector<double> heard;
    for (const std::size_t onset : Onsets(recorder.samples()))
        heard.push_back(sinkClock.at(onset));
    auto delayOf = [&](const StampingSound::Play& play) {
        const double at = SinkClock::Seconds(play.at);
        const auto onset = std::lower_bound(heard.begin(), heard.end(), at - 0.2);
        return onset != heard.end() && *onset < at + 1 ? std::optional<double>((*onset - at) * 1000) : std::nullopt;
    };
    std::vector<StampingSound::Play> shots;
    std::copy_if(plays.begin(), plays.end(), std::back_inserter(shots), [](const StampingSound::Play& play) { return play.file == "fire.wav"; });
    std::vector<double> costs;
    for (std::size_t i = 0; i + 1 < shots.size(); ++i) {
        const std::optional<double> closed = shots[i].deviceClosed ? delayOf(shots[i]) : std::nullopt;
        const std::optional<double> open = !shots[i + 1].deviceClosed ? delayOf(shots[i + 1]) : std::nullopt;
        if (closed && open)
            costs.push_back(*closed - *open);
    }
    return costs;
}

// CPU seconds that a process or thread has used so far, from its stat
// file: fields 14 and 15, after the command name in parentheses.
double CpuSecondsOf(const std::filesystem::path& statFile)
{
    std::ifstream in(statFile);
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    for (int i = 3; i < 14; ++i)
        fields >> field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double ProcessCpuSeconds(qint64 pid)
{
    return CpuSecondsOf("/proc/" + std::to_string(pid) + "/stat");
}

// The CPU seconds of each thread of sound in this process, by thread id:
// SDL's (its audio thread, its PulseAudio driver's) and the player's worker,
// which, unnamed, has the process's name without being its main thread.
std::map<std::string, double> SoundThreadsCpuSeconds()
{
    std::string processName;
    std::getline(std::ifstream("/proc/self/comm"), processName);
    const std::string self = std::to_string(::getpid());
    std::map<std::string, double> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        const std::string id = task.path().filename().string();
        if (name.rfind("SDLAudio", 0) == 0 || name == "PulseHotplug" || (name == processName && id != self))
            threads[id] = CpuSecondsOf(task.path() / "stat");
    }
    return threads;
}

// What the threads of sound used between two looks; one that ended meanwhile
// is left out.
double SoundThreadsCpuBetween(const std::map<std::string, double>& before, const std::map<std::string, double>& after)
{
    double seconds = 0;
    for (const auto& [id, cpu] : after) {
        const auto earlier = before.find(id);
        seconds += cpu - (earlier == before.end() ? 0 : earlier->second);
    }
    return seconds;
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
    // over its time, of the game and of the audio server.
    struct Phase {
        const char* name;
        int milliseconds;
        std::function<void()> begin;
        double cpu = -1; // % of one core; not measured when negative
        double serverCpu = -1;
        double soundCpu = -1; // of the threads of sound in the game's process
    };
    constexpr int kSeconds = 10;
    game::Game& g = window.game();
    std::unique_ptr<e2e::Recorder> recorder;
    SinkClock sinkClock;
    QTimer looks;
    looks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&looks, &QTimer::timeout, [&] { sinkClock.look(*recorder); });
    auto startRecording = [&](const char* file) {
        recorder = std::make_unique<e2e::Recorder>(pulse, pulse.folder() / file);
        sinkClock = SinkClock();
        sound.plays.clear();
        looks.start(5);
    };
    // The recorder is a client of the server too: it goes before the next measure.
    std::vector<double> delaysOpen;
    auto stopRecording = [&] {
        looks.stop();
        if (recorder && recorder->running())
            delaysOpen = Delays(*recorder, sinkClock, sound.plays);
        recorder.reset();
    };
    // Space down for a moment: one firing.
    auto holdSpaceFor = [&](std::chrono::milliseconds time) {
        keys.holdSpace = true;
        QTimer::singleShot(time, Qt::PreciseTimer, &app, [&] { keys.holdSpace = false; });
    };
    // Pairs of sounds, six seconds apart: the first finds the device closed
    // (also after the sound of a shot that hits an enemy a moment later),
    // the second, a second later, open. The first pair waits for the sink to
    // take up the stream that keeps it in step.
    constexpr int kReopenPairs = 4;
    auto tapInPairs = [&] {
        for (int i = 0; i < kReopenPairs; ++i) {
            for (const int at : {2000, 3000})
                QTimer::singleShot(at + 6000 * i, Qt::PreciseTimer, &app, [&] { holdSpaceFor(std::chrono::milliseconds(30)); });
        }
    };
    std::vector<double> reopenCosts;
    QTimer threeShots;
    QTimer phaseEnd;
    phaseEnd.setSingleShot(true);
    phaseEnd.setTimerType(Qt::PreciseTimer);
    std::function<void()> next;
    QObject::connect(&phaseEnd, &QTimer::timeout, [&] { next(); });
    QObject::connect(&threeShots, &QTimer::timeout, [&] {
        if (sound.plays.size() >= 3) {
            keys.holdSpace = false;
            threeShots.stop();
            phaseEnd.stop();
            next();
        }
    });
    // While the game's device is closed no stream keeps the null sink
    // rendering in short blocks, and it would render far ahead of the clock
    // that the recording's timing rests on; a stream of silence keeps it in
    // step.
    QProcess sinkInStep;
    sinkInStep.setProcessEnvironment([&] {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(pulseEnvironment);
        return environment;
    }());
    std::vector<Phase> phases {
        {"settle", 1000, [] {}},
        {"no keys, sound off", kSeconds * 1000, [&] { keys.stamps.clear(); }, 0, 0},
        // A new game here and at the switch below: the same play on both sides.
        {"Space held, sound off", kSeconds * 1000, [&] {
             window.StartGame();
             keys.holdSpace = true;
         }, 0, 0},
        {"settle with sound on", 1000, [&] { game::SetSoundOn(g, true); }},
        {"Space held, sound on", kSeconds * 1000, [] {}, 0, 0},
        {"delay to the sink", 6000, [&] { startRecording("recording.raw"); }},
        // As the options dialog's Ok does.
        {"Space held, sound switched off", kSeconds * 1000, [&] {
             stopRecording();
             game::SetSoundOn(g, false);
             window.StartGame();
         }, 0, 0},
        {"paused, sound off", kSeconds * 1000, [&] {
             keys.holdSpace = false;
             game::PauseCommand(g);
         }, 0, 0},
        // Space held until three shots have sounded (the magazine may be
        // refilling first), then the pause at once.
        {"three shots, sound on", 3000, [&] {
             game::PauseCommand(g);
             game::SetSoundOn(g, true);
             sound.plays.clear();
             keys.holdSpace = true;
             threeShots.start(5);
         }},
        {"paused with sound on, its first 4 s", 4000, [&] { game::PauseCommand(g); }, 0, 0},
        {"paused with sound on, 4 s to 10 s", 6000, [] {}, 0, 0},
        {"delay to the sink after an idle close", 6000 * kReopenPairs + 1000, [&] {
             game::PauseCommand(g);
             sinkInStep.start("pacat", {"--raw", "--format=s16le", "--rate=16000", "--channels=1", "--latency-msec=20", "/dev/zero"});
             sinkInStep.waitForStarted(5000);
             startRecording("reopen.raw");
             // The game reads a changed file again: a shot that hits an
             // enemy is silent now, and only the taps sound.
             for (const char* name : {"explode.wav", "intro.wav"})
                 e2e::WriteFile(programFolder.path() / "snds" / name, "");
             sound.noteDevice = true;
             tapInPairs();
         }},
        {"end", 0, [&] {
             sound.noteDevice = false;
             looks.stop();
             if (recorder && recorder->running())
                 reopenCosts = ReopenCosts(*recorder, sinkClock, sound.plays);
             recorder.reset();
             sinkInStep.kill();
             sinkInStep.waitForFinished(3000);
         }},
    };
    std::vector<Clock::time_point> tickStamps;
    std::size_t current = 0;
    double cpuAtStart = 0;
    double serverCpuAtStart = 0;
    std::map<std::string, double> soundCpuAtStart;
    Clock::time_point wallAtStart;
    next = [&] {
        if (current > 0) {
            Phase& ended = phases[current - 1];
            if (ended.cpu >= 0) {
                const double wall = std::chrono::duration<double>(Clock::now() - wallAtStart).count();
                ended.cpu = (CpuSeconds() - cpuAtStart) / wall * 100;
                ended.serverCpu = (ProcessCpuSeconds(pulse.pid()) - serverCpuAtStart) / wall * 100;
                ended.soundCpu = SoundThreadsCpuBetween(soundCpuAtStart, SoundThreadsCpuSeconds()) / wall * 100;
            }
            if (current == 2)
                tickStamps = keys.stamps;
        }
        if (current == phases.size()) {
            QCoreApplication::quit();
            return;
        }
        Phase& phase = phases[current++];
        phase.begin();
        cpuAtStart = CpuSeconds();
        serverCpuAtStart = ProcessCpuSeconds(pulse.pid());
        soundCpuAtStart = SoundThreadsCpuSeconds();
        wallAtStart = Clock::now();
        phaseEnd.start(phase.milliseconds);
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
    std::printf("CPU, Space held     %6.2f %% sound off, %.2f %% sound on: sound costs %.2f points, %.2f of them in its threads, "
                "and the server %.2f %% (target <= 1.5) %s\n",
        phases[2].cpu, phases[4].cpu, soundCost, phases[4].soundCpu, phases[4].serverCpu, verdict(soundCost <= 1.5));

    if (delaysOpen.empty()) {
        std::printf("delay to the sink   no sound heard  MISSED\n");
    } else {
        const double delay = Percentile(delaysOpen, 0.5);
        std::printf("delay to the sink   median %.1f ms, max %.1f ms over %zu sounds (target median <= 30) %s\n", delay,
            *std::max_element(delaysOpen.begin(), delaysOpen.end()), delaysOpen.size(), verdict(delay <= 30));
    }

    // What sound still costs once it cannot be heard, in points of one core.
    // The game's own share of its process varies by a point from run to run
    // on a busy machine; its threads of sound and the server tell.
    auto compare = [&](const char* what, const Phase& on, const Phase& off, double target) {
        const double sound = on.soundCpu - off.soundCpu;
        const double server = on.serverCpu - off.serverCpu;
        std::printf("%s  game %.2f %% against %.2f %%, its threads of sound %.2f %% against %.2f %%, server %.2f %% against %.2f %%: "
                    "%.2f and %.2f points more (target <= %.1f) %s\n",
            what, on.cpu, off.cpu, on.soundCpu, off.soundCpu, on.serverCpu, off.serverCpu, sound, server, target,
            verdict(sound <= target && server <= target));
    };
    compare("Space held, sound switched off, against never on:", phases[6], phases[2], 0.3);
    // The same length of pause with sound on, its two parts together.
    Phase pausedOn {"paused with sound on", 10000, {}};
    pausedOn.cpu = (phases[9].cpu * 4 + phases[10].cpu * 6) / 10;
    pausedOn.serverCpu = (phases[9].serverCpu * 4 + phases[10].serverCpu * 6) / 10;
    std::printf("paused after three shots, 10 s, sound on against off:  game %.2f %% against %.2f %%, server %.2f %% against %.2f %%\n",
        pausedOn.cpu, phases[7].cpu, pausedOn.serverCpu, phases[7].serverCpu);
    compare("paused, from 4 s in, sound on against off:", phases[10], phases[7], 0.3);

    if (reopenCosts.empty() || delaysOpen.empty()) {
        std::printf("delay to the sink after an idle close   no pair of sounds heard  MISSED\n");
        return 0;
    }
    const double worstCost = *std::max_element(reopenCosts.begin(), reopenCosts.end());
    const double worstReopen = Percentile(delaysOpen, 0.5) + worstCost;
    std::string each;
    for (const double cost : reopenCosts)
        each += (each.empty() ? "" : ", ") + std::to_string(static_cast<int>(std::lround(cost)));
    std::printf("delay to the sink after an idle close   %.1f ms more than into the open device (median; %s ms in %zu pairs): "
                "at most %.1f ms (target <= 100) %s\n",
        Percentile(reopenCosts, 0.5), each.c_str(), reopenCosts.size(), worstReopen, verdict(worstReopen <= 100));
    return 0;
}
