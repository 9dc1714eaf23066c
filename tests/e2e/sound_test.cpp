// The real program's sound as a player hears it: the game plays into a
// PulseAudio server of the test's own whose only output is a null sink, and
// the test records that sink and listens for the tones of the sound files.

#include "tests/e2e/audible.h"
#include "tests/support/eventually.h"
#include "tests/support/filewatch.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <signal.h>

namespace {

using namespace std::chrono_literals;
using e2e::Pause;
using e2e::Recorder;
using e2e::WriteFile;
using testing_support::FileWatch;

// Each file has tones of its own. The shot is a short high note and then a
// long low one: a shot started again while the last one still sounds shows
// as the high note again, even when no silence lies between the two.
enum Tone { kShotHigh, kShotLow, kExplosion, kBonus, kTones };
constexpr std::array<int, kTones> kHertz {1800, 600, 1200, 2400};
constexpr int kShotHighMs = 60;
constexpr int kShotLowMs = 540;

// The recording is judged in windows of 10 ms; the test frequencies are
// whole multiples of 100 Hz, so a window holds whole periods of each.
constexpr int kWindow = Recorder::kRate / 100;
// The notes are written at an amplitude of 12000; a tone counts as heard at
// a quarter of that, which a window only half filled by it still reaches.
constexpr double kHeard = 3000;
// A sound that is off leaves the null sink at exact zero.
constexpr int kSilence = 16;
// A busy machine may starve the game's stream for a moment: the sink plays
// silence meanwhile, and the sound goes on where it stopped. A silence of up
// to this many windows inside a note is such a dropout, not the note's end;
// the sounds that these tests tell apart lie further apart than that.
constexpr int kDropout = 10;
// A sample of a note, or its neighbour, lies beyond this: a sine sampled at
// a zero crossing is near zero, its neighbours are not.
constexpr int kSounding = 1000;

struct Window {
    std::array<double, kTones> amplitude {};
    int loudest = -1; // the tone heard most, or -1 for silence
};

// Goertzel's algorithm: the amplitude of one frequency in a block of samples.
double Amplitude(const std::int16_t* samples, int count, int hertz)
{
    const double coefficient = 2 * std::cos(2 * M_PI * hertz / Recorder::kRate);
    double previous = 0;
    double beforePrevious = 0;
    for (int i = 0; i < count; ++i) {
        const double current = samples[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    return 2 * std::sqrt(std::max(power, 0.0)) / count;
}

std::vector<Window> Listen(const std::vector<std::int16_t>& samples)
{
    std::vector<Window> windows;
    for (std::size_t start = 0; start + kWindow <= samples.size(); start += kWindow) {
        Window window;
        for (int tone = 0; tone < kTones; ++tone) {
            window.amplitude[tone] = Amplitude(samples.data() + start, kWindow, kHertz[tone]);
            if (window.amplitude[tone] >= kHeard && (window.loudest < 0 || window.amplitude[tone] > window.amplitude[window.loudest]))
                window.loudest = tone;
        }
        windows.push_back(window);
    }
    return windows;
}

// What was heard, a letter a window: the shot's high and low notes, the
// explosion, the bonus, silence.
std::string Transcript(const std::vector<Window>& windows)
{
    std::string text;
    for (const Window& window : windows)
        text += window.loudest < 0 ? '.' : "hleb"[window.loudest];
    return text;
}

// A stretch of windows in which one tone is the loudest; single windows are
// left out, they are the seams where one note gives way to the next.
struct Stretch {
    int tone;
    int first;
    int length;
};

std::vector<Stretch> Stretches(const std::vector<Window>& windows)
{
    const int count = static_cast<int>(windows.size());
    std::vector<int> tones;
    for (const Window& window : windows)
        tones.push_back(window.loudest);
    // A dropout between two windows of one note is part of that note.
    for (int i = 0; i < count;) {
        int end = i;
        while (end < count && tones[end] < 0)
            ++end;
        if (end > i && i > 0 && end < count && end - i <= kDropout && tones[i - 1] == tones[end])
            std::fill(tones.begin() + i, tones.begin() + end, tones[end]);
        i = std::max(end, i + 1);
    }
    std::vector<Stretch> runs;
    for (int i = 0; i < count;) {
        int end = i;
        while (end < count && tones[end] == tones[i])
            ++end;
        if (tones[i] >= 0 && end - i >= 2)
            runs.push_back({tones[i], i, end - i});
        i = end;
    }
    return runs;
}

// How often a tone starts: its high note, for a shot.
int Starts(const std::vector<Stretch>& runs, int tone)
{
    return static_cast<int>(std::count_if(runs.begin(), runs.end(), [&](const Stretch& run) { return run.tone == tone; }));
}

// One shot sound heard without a break of more than maxGap windows.
struct Burst {
    int first;
    int last; // the window after it
    int starts; // high notes in it
    bool cutByAnotherSound;
};

std::vector<Burst> ShotBursts(const std::vector<Stretch>& runs, int maxGap)
{
    std::vector<Burst> bursts;
    for (const Stretch& run : runs) {
        const bool shot = run.tone == kShotHigh || run.tone == kShotLow;
        if (!shot) {
            // A new stream takes up to a block of the sink to be heard.
            if (!bursts.empty() && run.first - bursts.back().last <= 10)
                bursts.back().cutByAnotherSound = true;
            continue;
        }
        if (bursts.empty() || run.first - bursts.back().last > maxGap || bursts.back().cutByAnotherSound)
            bursts.push_back({run.first, run.first, 0, false});
        bursts.back().last = run.first + run.length;
        bursts.back().starts += run.tone == kShotHigh;
    }
    return bursts;
}

// How long a burst sounds, in milliseconds: the samples that carry a note,
// dropouts left out. A window on either side that no other sound fills is
// counted too, for an edge too faint to be heard in a window of its own.
int SoundingMs(const std::vector<std::int16_t>& samples, const std::vector<Window>& windows, const Burst& burst)
{
    auto edge = [&](int window) {
        return window >= 0 && window < static_cast<int>(windows.size())
            && (windows[window].loudest < 0 || windows[window].loudest == kShotHigh || windows[window].loudest == kShotLow);
    };
    const int first = edge(burst.first - 1) ? burst.first - 1 : burst.first;
    const int last = edge(burst.last) ? burst.last + 1 : burst.last;
    const auto loud = [&](std::size_t i) { return i < samples.size() && std::abs(samples[i]) > kSounding; };
    const auto from = static_cast<std::size_t>(first) * kWindow;
    const auto to = std::min(static_cast<std::size_t>(last) * kWindow, samples.size());
    int sounding = 0;
    for (std::size_t i = from; i < to; ++i)
        sounding += loud(i) || loud(i + 1) || (i > 0 && loud(i - 1));
    return sounding * 1000 / Recorder::kRate;
}

// Windows in a row where both notes of the shot sound at full strength: an
// older shot sound that a newer one failed to stop. A seam between the two
// notes is a window or two at most.
int LongestOverlap(const std::vector<Window>& windows)
{
    int longest = 0;
    int current = 0;
    for (const Window& window : windows) {
        current = window.amplitude[kShotHigh] >= kHeard && window.amplitude[kShotLow] >= kHeard ? current + 1 : 0;
        longest = std::max(longest, current);
    }
    return longest;
}

// Every firing starts the shot sound once. A sound started later in the same
// tick (an explosion, a bonus) stops it at once, so such sounds may stand in
// for a firing, but never more of them than were heard.
void ExpectEveryFiringHeard(const std::vector<Window>& windows, int firings)
{
    const std::vector<Stretch> runs = Stretches(windows);
    const int shots = Starts(runs, kShotHigh);
    const int others = Starts(runs, kExplosion) + Starts(runs, kBonus);
    EXPECT_LE(shots, firings) << "no shot sound without a firing: " << Transcript(windows);
    EXPECT_GE(shots + others, firings) << shots << " shot sounds and " << others << " other sounds for " << firings
                                       << " firings: " << Transcript(windows);
}

class Sound : public e2e::Audible {
protected:
    // The sound files and the settings of a game at the first level, in the
    // program's folder.
    void writeFiles(bool soundOn) { writeFiles(soundOn, folder.path()); }
    static void writeFiles(bool soundOn, const std::filesystem::path& programFolder)
    {
        const std::filesystem::path sounds = programFolder / "snds";
        std::filesystem::create_directory(sounds);
        testing_support::WriteToneWav(sounds / "fire.wav", {{kHertz[kShotHigh], kShotHighMs}, {kHertz[kShotLow], kShotLowMs}});
        testing_support::WriteToneWav(sounds / "explode.wav", {{kHertz[kExplosion], 400}});
        testing_support::WriteToneWav(sounds / "intro.wav", {{kHertz[kBonus], 300}});
        WriteFile(programFolder / "morvella.ini", std::string("[options]\r\nsound=") + (soundOn ? "1" : "0") + "\r\nenemy=0\r\nplayer=0\r\n[Level]\r\nlevel=1\r\n");
        WriteFile(programFolder / "TopScores.dat", e2e::kCleared);
    }

    // Takes the other sounds away, so that nothing but a firing cuts the shot
    // short: an explosion may fall in the tick of a firing and take its place.
    static void OnlyTheShotSounds(const std::filesystem::path& programFolder)
    {
        std::filesystem::remove(programFolder / "snds" / "explode.wav");
        std::filesystem::remove(programFolder / "snds" / "intro.wav");
    }

    // A game of the Executioner: one shot a press, twenty in the magazine.
    QString startGame()
    {
        game.setEnvironment(pulse.clientEnvironment());
        const QString main = startToMainWindow(false);
        return main.isEmpty() ? main : newExecutionerGame(main);
    }
    // The same for a copy of the game in a program folder of its own.
    QString startGame(e2e::Game& other)
    {
        other.setEnvironment(pulse.clientEnvironment());
        EXPECT_TRUE(other.start());
        const auto splash = x.waitForWindow("Morvella");
        EXPECT_TRUE(splash);
        if (!splash)
            return {};
        const QString main = passSplash(*splash);
        return main.isEmpty() ? main : newExecutionerGame(main);
    }

    // Presses Space a number of times, and on for at least a while, reading
    // the magazine after each press: a game that ticks takes up nearly every
    // press, one whose tick waits takes up none. The magazine refills only
    // once its last shot has left the field, which may take a press or two.
    struct Firing {
        int presses = 0;
        int changes = 0; // presses after which the magazine showed another count
    };
    Firing fire(const QString& main, int presses, std::chrono::milliseconds atLeast = 0ms) const
    {
        Firing firing;
        QElapsedTimer timer;
        timer.start();
        int shots = shotsLeft(main);
        while (firing.presses < presses || timer.elapsed() < atLeast.count()) {
            press();
            Pause(300ms);
            const int now = shotsLeft(main);
            ++firing.presses;
            firing.changes += now != shots;
            shots = now;
        }
        return firing;
    }
    static void ExpectTicking(const Firing& firing)
    {
        EXPECT_GE(firing.changes, firing.presses * 2 / 3)
            << "the game goes on firing: " << firing.changes << " of " << firing.presses << " presses";
    }

    // Presses Space every period until a shot sound is heard or timeout has
    // passed; how long that took, or nothing.
    std::optional<std::chrono::milliseconds> fireUntilHeard(Recorder& recording, std::chrono::milliseconds period,
        std::chrono::milliseconds timeout) const
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeout.count()) {
            press();
            Pause(period);
            if (Starts(Stretches(Listen(recording.samples())), kShotHigh) > 0)
                return std::chrono::milliseconds(timer.elapsed());
        }
        return std::nullopt;
    }

    // A game whose shots are heard; the empty text when they are not.
    QString startHearingShots()
    {
        writeFiles(true);
        const QString main = startGame();
        if (main.isEmpty())
            return main;
        x.focus(main);
        return shotsHeard() ? main : QString();
    }

    // Fires until a shot is heard, and lets it sound to its end: the device
    // is open, and every firing from now on is heard. The first sound of a
    // game opens the device, and is dropped when that takes long (a busy
    // machine), for by then its moment has passed.
    bool shotsHeard()
    {
        auto recording = record();
        EXPECT_TRUE(recording->running()) << recording->failure().toStdString();
        const bool heard = recording->running() && fireUntilHeard(*recording, 500ms, 10s);
        EXPECT_TRUE(heard) << "the shots are heard to begin with";
        Pause(1000ms);
        return heard;
    }

    // Flies to and fro, firing, until an explosion is heard.
    bool explosionHeard(const QString& main, Recorder& recording) const
    {
        bool heard = false;
        sweepFiring(main, 20s, [&] {
            heard = Starts(Stretches(Listen(recording.samples())), kExplosion) > 0;
            return heard;
        });
        return heard;
    }
    QString newExecutionerGame(const QString& main)
    {
        m_main = main;
        newGame(main, 144);
        Pause(300ms);
        return main;
    }

    // The shots left in the magazine, or -1 when the main window shows no
    // play field: a screenshot taken before it was drawn, or of a window that
    // is gone, says nothing about the game.
    int shotsLeft(const QString& main) const
    {
        int shots = -1;
        const bool drawn = testing_support::Eventually(5s, 50ms, [&] {
            const QImage shot = x.screenshot(main);
            const int top = clientTop(shot);
            shots = top >= 0 ? e2e::ShotsInPanel(shot, top) : -1;
            return top >= 0;
        });
        if (!drawn)
            ADD_FAILURE() << "the main window shows no play field";
        return shots;
    }

    // Presses Space and waits until the game has fired. A busy machine may
    // hold the game up over a press, and the next press must not catch up
    // with it: the firings stay as far apart as the presses.
    bool fireOnce(const QString& main) const
    {
        const int before = shotsLeft(main);
        press();
        const bool fired = testing_support::Eventually(5s, 0ms, [&] { return shotsLeft(main) != before; });
        EXPECT_TRUE(fired) << "the game fires";
        return fired;
    }

    // Flies to and fro for up to timeout, Space held, until done says so.
    void sweepFiring(const QString& main, std::chrono::milliseconds timeout, const std::function<bool()>& done) const
    {
        x.keyDown(main, "space");
        QElapsedTimer timer;
        timer.start();
        for (int sweep = 0; timer.elapsed() < timeout.count() && !done(); ++sweep) {
            const char* key = sweep % 2 ? "Left" : "Right";
            x.run("xdotool", {"keydown", key});
            Pause(500ms);
            x.run("xdotool", {"keyup", key});
        }
        x.keyUp(main, "space");
    }
};

TEST_F(Sound, FiringsAndExplosionsReachTheSpeakers)
{
    writeFiles(true);
    FileWatch watch(file("snds"));
    ASSERT_TRUE(watch.watching());
    const QString main = startGame();
    ASSERT_FALSE(main.isEmpty());
    x.focus(main);
    ASSERT_TRUE(shotsHeard());

    {
        SCOPED_TRACE("firings spaced further apart than the shot sound is long");
        const int before = shotsLeft(main);
        auto recording = record();
        ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
        for (int i = 0; i < 3; ++i) {
            fireOnce(main);
            Pause(900ms);
        }
        const int firings = before - shotsLeft(main);
        ASSERT_GE(firings, 3) << "each press fires";
        const std::vector<std::int16_t> samples = recording->samples();
        const std::vector<Window> windows = Listen(samples);
        const std::vector<Stretch> runs = Stretches(windows);
        ExpectEveryFiringHeard(windows, firings);
        const std::vector<Burst> bursts = ShotBursts(runs, kDropout);
        EXPECT_EQ(static_cast<int>(bursts.size()), Starts(runs, kShotHigh)) << "each firing a burst of its own: " << Transcript(windows);
        for (const Burst& burst : bursts) {
            EXPECT_EQ(burst.starts, 1) << Transcript(windows);
            if (!burst.cutByAnotherSound) {
                EXPECT_NEAR(SoundingMs(samples, windows, burst), kShotHighMs + kShotLowMs, 10) << "the shot sounds to its end: " << Transcript(windows);
            }
        }
    }
    {
        SCOPED_TRACE("Space held: every firing cuts the shot sound still playing and starts it again");
        const int before = shotsLeft(main);
        auto recording = record();
        ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
        x.run("xdotool", {"keydown", "space"});
        Pause(1000ms);
        x.run("xdotool", {"keyup", "space"});
        Pause(800ms);
        const int firings = before - shotsLeft(main);
        ASSERT_GE(firings, 5) << "a firing every 100 ms and a little more";
        const std::vector<Window> windows = Listen(recording->samples());
        const std::vector<Stretch> runs = Stretches(windows);
        ExpectEveryFiringHeard(windows, firings);
        const int others = Starts(runs, kExplosion) + Starts(runs, kBonus);
        // A restart may leave a short silence while the new stream starts.
        EXPECT_LE(static_cast<int>(ShotBursts(runs, 15).size()), 1 + others) << "the shot sound goes on while Space fires: " << Transcript(windows);
        EXPECT_LT(LongestOverlap(windows), 3) << "an older shot sound is stopped, not mixed in";
    }
    {
        SCOPED_TRACE("a shot that destroys an enemy");
        auto recording = record();
        ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
        std::vector<Stretch> runs;
        int explosionAt = -1;
        QElapsedTimer after;
        sweepFiring(main, 20s, [&] {
            runs = Stretches(Listen(recording->samples()));
            if (explosionAt < 0) {
                for (const Stretch& run : runs) {
                    if (run.tone == kExplosion) {
                        explosionAt = run.first;
                        after.start();
                        break;
                    }
                }
            }
            // Firing goes on for a while after the explosion.
            return explosionAt >= 0 && after.elapsed() > 1500;
        });
        Pause(300ms);
        runs = Stretches(Listen(recording->samples()));
        ASSERT_GE(explosionAt, 0) << "an explosion is heard";
        EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [&](const Stretch& run) { return run.tone == kShotHigh && run.first > explosionAt; }))
            << "shots are heard again after an explosion";
    }

    const std::set<std::string> touched = watch.touched();
    EXPECT_TRUE(touched.count("fire.wav") && touched.count("explode.wav")) << "the watch sees the game read its sounds";
    expectCleanExit(main, game);
}

TEST_F(Sound, SoundsInAProgramFolderNamedInLatin1AreHeard)
{
    const std::filesystem::path latin1 = folder.path() / "caf\xE9";
    std::filesystem::create_directory(latin1);
    writeFiles(true, latin1);
    e2e::Game latin {x, latin1};
    latin.setEnvironment(pulse.clientEnvironment());
    ASSERT_TRUE(latin.start({folder.path() / "morvella-link", folder.path(), {}}));
    const auto splash = x.waitForWindow("Morvella");
    ASSERT_TRUE(splash);
    const QString main = passSplash(*splash);
    ASSERT_FALSE(main.isEmpty());
    newExecutionerGame(main);
    x.focus(main);
    ASSERT_TRUE(shotsHeard());

    auto recording = record();
    ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
    fireOnce(main);
    Pause(900ms);
    const std::vector<Window> windows = Listen(recording->samples());
    EXPECT_EQ(Starts(Stretches(windows), kShotHigh), 1) << "one firing, one shot sound: " << Transcript(windows);
    expectCleanExit(main, latin);
}

TEST_F(Sound, WithSoundOffNothingIsPlayedAndNoSoundFileOpened)
{
    writeFiles(false);
    FileWatch watch(file("snds"));
    ASSERT_TRUE(watch.watching());
    const QString main = startGame();
    ASSERT_FALSE(main.isEmpty());
    x.focus(main);
    const int before = shotsLeft(main);
    auto recording = record();
    ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
    for (int i = 0; i < 3; ++i) {
        press();
        Pause(300ms);
    }
    EXPECT_LT(shotsLeft(main), before) << "the game fires";
    sweepFiring(main, 3s, [] { return false; });
    Pause(500ms);

    const std::vector<std::int16_t> samples = recording->samples();
    ASSERT_GT(samples.size(), static_cast<std::size_t>(3 * Recorder::kRate)) << "the sink was recorded throughout";
    const auto loudest = std::max_element(samples.begin(), samples.end(), [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
    EXPECT_LE(std::abs(*loudest), kSilence) << "nothing reaches the sink";
    const std::set<std::string> touched = watch.touched();
    EXPECT_TRUE(touched.empty()) << "a sound file was opened: " << *touched.begin();
    expectCleanExit(main, game);
}

TEST_F(Sound, ShortSoundsAreHeardToTheirEnd)
{
    for (const int milliseconds : {40, 80, 150}) {
        SCOPED_TRACE(std::to_string(milliseconds) + " ms");
        const std::filesystem::path programFolder = folder.path() / std::to_string(milliseconds);
        std::filesystem::create_directory(programFolder);
        writeFiles(true, programFolder);
        testing_support::WriteToneWav(programFolder / "snds" / "fire.wav", {{kHertz[kShotHigh], milliseconds}});
        OnlyTheShotSounds(programFolder);
        e2e::Game short_ {x, programFolder};
        const QString main = startGame(short_);
        ASSERT_FALSE(main.isEmpty());
        x.focus(main);

        auto recording = record();
        ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
        for (int i = 0; i < 4; ++i) {
            fireOnce(main);
            Pause(400ms);
        }
        const std::vector<std::int16_t> samples = recording->samples();
        const std::vector<Window> windows = Listen(samples);
        const std::vector<Stretch> runs = Stretches(windows);
        const std::vector<Burst> bursts = ShotBursts(runs, kDropout);
        EXPECT_GE(static_cast<int>(bursts.size()), 3) << "one sound a press: " << Transcript(windows);
        for (const Burst& burst : bursts) {
            if (!burst.cutByAnotherSound) {
                EXPECT_NEAR(SoundingMs(samples, windows, burst), milliseconds, 10) << "heard to its end: " << Transcript(windows);
            }
        }
        expectCleanExit(main, short_);
    }
}

TEST_F(Sound, AStalledServerNeitherStopsTheGameNorItsExit)
{
    const QString main = startHearingShots();
    ASSERT_FALSE(main.isEmpty());

    {
        SCOPED_TRACE("the server stopped for over half a minute while the game fires");
        // The game is held while the sink changes, so that it asks the server
        // about the change only once the server has stopped: the question
        // outwaits libpulse's 30 s for an answer.
        const auto pid = static_cast<pid_t>(game.pid());
        ASSERT_GT(pid, 0);
        ::kill(pid, SIGSTOP);
        const bool changed = pulse.changeSink();
        pulse.pause();
        ::kill(pid, SIGCONT);
        ASSERT_TRUE(changed);
        const Firing firing = fire(main, 12, 32s);
        pulse.resume();
        ASSERT_TRUE(game.running(10ms)) << "the game lives through the stall";
        ExpectTicking(firing);
    }
    {
        SCOPED_TRACE("sound comes back once the server goes on");
        Pause(1000ms);
        auto recording = record();
        ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
        const auto took = fireUntilHeard(*recording, 300ms, 5s);
        ASSERT_TRUE(took);
        EXPECT_LE(took->count(), 2500);
    }
    {
        SCOPED_TRACE("Exit while the server stalls");
        press();
        Pause(200ms);
        pulse.pause();
        press();
        Pause(500ms);
        expectCleanExit(main, game, 1000ms);
        pulse.resume();
    }
}

TEST_F(Sound, AServerStalledBeforeTheFirstSoundStopsNeitherTheGameNorItsSound)
{
    writeFiles(true);
    const QString main = startGame();
    ASSERT_FALSE(main.isEmpty());
    x.focus(main);
    {
        SCOPED_TRACE("the server stopped before the game has played a sound");
        // The first sound opens the device, which waits for the server.
        pulse.pause();
        const Firing firing = fire(main, 12);
        pulse.resume();
        ExpectTicking(firing);
    }
    {
        SCOPED_TRACE("sound once the server goes on");
        auto recording = record();
        ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
        const auto took = fireUntilHeard(*recording, 300ms, 5s);
        ASSERT_TRUE(took);
        EXPECT_LE(took->count(), 2500);
    }
    expectCleanExit(main, game);
}

TEST_F(Sound, ASoundFileSlowToDecodeNeitherStopsTheGameNorItsExit)
{
    writeFiles(true);
    // About 30 MB: nearly three minutes of 16-bit stereo at 44100 Hz, the
    // device's own format, so that decoded it takes as much memory as on disk.
    const std::filesystem::path shot = file("snds") / "fire.wav";
    testing_support::WriteToneWav(shot, {{kHertz[kShotHigh], kShotHighMs}, {kHertz[kShotLow], 170000}}, {44100, 2});
    ASSERT_GT(std::filesystem::file_size(shot), 29'000'000U);
    OnlyTheShotSounds(folder.path());
    const QString main = startGame();
    ASSERT_FALSE(main.isEmpty());
    x.focus(main);

    auto recording = record();
    ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
    ExpectTicking(fire(main, 12));
    // Longer than any shot sound of the other tests.
    Pause(1000ms);
    const std::vector<Window> windows = Listen(recording->samples());
    const std::vector<Stretch> runs = Stretches(windows);
    EXPECT_GE(Starts(runs, kShotHigh), 1) << "the shot is heard: " << Transcript(windows);
    ASSERT_FALSE(runs.empty()) << "the shot is heard";
    EXPECT_TRUE(runs.back().tone == kShotLow && runs.back().first + runs.back().length + kDropout >= static_cast<int>(windows.size()))
        << "the last shot sounds on: " << Transcript(windows);
    expectCleanExit(main, game);
}

TEST_F(Sound, SoundComesBackWithANewServer)
{
    const QString main = startHearingShots();
    ASSERT_FALSE(main.isEmpty());
    // Fired at while there is no server at all.
    pulse.resume();
    ASSERT_TRUE(pulse.restart()) << pulse.failure().toStdString();
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    auto recording = record();
    ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
    const auto heard = fireUntilHeard(*recording, 200ms, 6s);
    ASSERT_TRUE(heard) << "sound comes back";
    EXPECT_LE(sinceRestart.elapsed(), 2500) << "within about two seconds of the server";
    expectCleanExit(main, game);
}

TEST_F(Sound, AnEmptyShotFileIsSilentAlone)
{
    writeFiles(true);
    e2e::WriteFile(file("snds") / "fire.wav", "");
    const QString main = startGame();
    ASSERT_FALSE(main.isEmpty());
    x.focus(main);
    auto recording = record();
    ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
    EXPECT_TRUE(explosionHeard(main, *recording)) << "the other sounds play: " << Transcript(Listen(recording->samples()));
    const std::vector<Stretch> runs = Stretches(Listen(recording->samples()));
    EXPECT_EQ(Starts(runs, kShotHigh) + Starts(runs, kShotLow), 0) << "the empty file is silence";
    expectCleanExit(main, game);
}

TEST_F(Sound, WithoutAnyServerTheGameIsQuiet)
{
    writeFiles(true);
    QProcessEnvironment nowhere = pulse.clientEnvironment();
    nowhere.insert("PULSE_SERVER", "unix:" + QString::fromStdString((folder.path() / "no-server-here").string()));
    game.setEnvironment(nowhere);
    const QString main = startToMainWindow(false);
    ASSERT_FALSE(main.isEmpty());
    newExecutionerGame(main);
    x.focus(main);
    const int before = shotsLeft(main);
    // Long enough for a few tries to open a device.
    for (int i = 0; i < 6; ++i) {
        press();
        Pause(500ms);
    }
    EXPECT_LT(shotsLeft(main), before) << "the game fires";
    expectCleanExit(main, game);
}

} // namespace
