// The real program's audio device as the audio server and the process's own
// threads show it: open while sound can be heard, gone once sound is turned
// off in Options and a few seconds into a pause, and back for the next shot.

#include "tests/e2e/audible.h"
#include "tests/support/eventually.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

using namespace std::chrono_literals;
using e2e::Pause;
using e2e::Recorder;

constexpr std::size_t kRecordingRate = Recorder::kRate;
constexpr std::size_t SamplesOf(std::chrono::milliseconds time)
{
    return kRecordingRate * static_cast<std::size_t>(time.count()) / 1000;
}

// The threads that sound brings into the game's process: SDL's audio thread
// and those of its PulseAudio driver and client library.
std::set<std::string> SoundThreads(qint64 pid)
{
    std::set<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator task("/proc/" + std::to_string(pid) + "/task", error), end;
         !error && task != end; task.increment(error)) {
        std::string name;
        std::getline(std::ifstream(task->path() / "comm"), name);
        if (name.rfind("SDLAudio", 0) == 0 || name == "threaded-ml" || name == "PulseHotplug")
            names.insert(name);
    }
    return names;
}

class SoundDevice : public e2e::Audible {
protected:
    // Sound on, and a shot of a single tone of that length; the game of
    // the Executioner under way, its window focused. The shot is the only
    // sound: an explosion would cut it short, and end what only the shot
    // should keep going.
    QString startGame(std::chrono::milliseconds shot)
    {
        const std::filesystem::path sounds = file("snds");
        std::filesystem::create_directory(sounds);
        testing_support::WriteToneWav(sounds / "fire.wav", {{600, static_cast<int>(shot.count())}});
        e2e::WriteFile(file("morvella.ini"), "[options]\r\nsound=1\r\nenemy=0\r\nplayer=0\r\n[Level]\r\nlevel=1\r\n");
        e2e::WriteFile(file("TopScores.dat"), e2e::kCleared);
        game.setEnvironment(pulse.clientEnvironment());
        const QString main = startToMainWindow(false);
        if (main.isEmpty())
            return main;
        m_main = main;
        newGame(main, 144);
        Pause(300ms);
        x.focus(main);
        return main;
    }

    // Whether the game holds the device as a client of the server, and
    // whether SDL's threads run in it; the two come and go a moment apart.
    struct Holding {
        bool client;
        bool threads;
    };
    Holding holding() const
    {
        const std::optional<std::set<qint64>> clients = pulse.clientProcesses();
        EXPECT_TRUE(clients) << "pactl lists the clients";
        return {clients && clients->count(game.pid()) > 0, !SoundThreads(game.pid()).empty()};
    }
    // Waits up to timeout for the device to be open, both ways, or for it to
    // be closed, neither way.
    bool waitForDevice(bool open, std::chrono::milliseconds timeout) const
    {
        return testing_support::Eventually(timeout, 100ms, [&] {
            const Holding now = holding();
            return now.client == open && now.threads == open;
        });
    }

    // Waits up to timeout for anything to sound in the recording.
    static bool waitForSound(const Recorder& recording, std::chrono::milliseconds timeout)
    {
        return testing_support::Eventually(timeout, 50ms, [&] { return !e2e::Soundings(recording.samples(), 1).empty(); });
    }
    // Fires now and then until the recording hears a shot; false when none
    // is heard within timeout. On a busy machine a sound whose moment has
    // passed may go unplayed.
    bool fireUntilHeard(const Recorder& recording, std::chrono::milliseconds timeout) const
    {
        QElapsedTimer timer;
        timer.start();
        do {
            press();
            if (waitForSound(recording, 1000ms))
                return true;
        } while (timer.elapsed() < timeout.count());
        return false;
    }
    // What sounded, once the recording has been silent for half a second
    // (or timeout has passed): a busy machine may spread a sound out.
    static std::vector<e2e::Sounding> soundedOnceQuiet(const Recorder& recording, std::chrono::milliseconds timeout)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            const std::vector<std::int16_t> samples = recording.samples();
            const std::vector<e2e::Sounding> sounded = e2e::Soundings(samples, SamplesOf(20ms));
            const bool quiet = !sounded.empty() && samples.size() - (sounded.back().first + sounded.back().length) >= SamplesOf(500ms);
            if (quiet || timer.elapsed() > timeout.count())
                return sounded;
            Pause(100ms);
        }
    }

    // Ticks or clears "Play Sounds", which has the focus when Options
    // opens, and presses Ok, the default button.
    void setSoundInOptions(const QString& main)
    {
        x.key(main, "ctrl+o");
        const auto options = x.waitForWindow("Options");
        ASSERT_TRUE(options) << "Options opens";
        x.key(*options, "space");
        x.key(*options, "Return");
        ASSERT_TRUE(x.waitForNoWindow("Options"));
        x.focus(main);
    }
};

TEST_F(SoundDevice, SoundTurnedOffInOptionsLetsTheDeviceGoAtOnce)
{
    // A shot that sounds for twenty seconds: what closes the device before
    // its end is the Ok alone.
    const QString main = startGame(20000ms);
    ASSERT_FALSE(main.isEmpty());
    auto recording = record();
    ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
    ASSERT_TRUE(fireUntilHeard(*recording, 10s)) << "the shot is heard";
    ASSERT_TRUE(waitForDevice(true, 5s)) << "a client of the server, with SDL's threads";

    setSoundInOptions(main);
    const std::size_t atOk = recording->sampleCount();
    EXPECT_TRUE(waitForDevice(false, 5s)) << "neither a client nor SDL's threads any more";
    Pause(1000ms);
    const std::vector<std::int16_t> samples = recording->samples();
    const std::vector<std::int16_t> after(samples.begin() + static_cast<std::ptrdiff_t>(std::min(samples.size(), atOk + SamplesOf(500ms))), samples.end());
    EXPECT_GE(after.size(), SamplesOf(400ms)) << "the sink was recorded after the Ok";
    EXPECT_TRUE(e2e::Soundings(after, 1).empty()) << "the shot stops with the sound";

    // Sound on again: the next shot opens the device afresh.
    setSoundInOptions(main);
    EXPECT_TRUE(waitForDevice(false, 0ms)) << "opened by a sound, not by the setting";
    auto again = record();
    ASSERT_TRUE(again->running()) << again->failure().toStdString();
    EXPECT_TRUE(fireUntilHeard(*again, 10s)) << "the next shot is heard";
    EXPECT_TRUE(waitForDevice(true, 5s));
    expectCleanExit(main);
}

TEST_F(SoundDevice, APauseLetsTheDeviceGoAndTheFirstShotAfterItIsHeardWhole)
{
    constexpr auto kShot = 600ms;
    const QString main = startGame(kShot);
    ASSERT_FALSE(main.isEmpty());
    {
        auto recording = record();
        ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
        ASSERT_TRUE(fireUntilHeard(*recording, 10s)) << "the shots are heard";
    }
    press();
    Pause(300ms);
    press();
    ASSERT_TRUE(waitForDevice(true, 5s)) << "a client of the server, with SDL's threads";

    x.key(main, "F3");
    QElapsedTimer paused;
    paused.start();
    Pause(5000ms);
    // pactl itself may take a while on a busy machine.
    EXPECT_TRUE(waitForDevice(false, 1000ms)) << "5 s into the pause, neither a client nor SDL's threads";
    EXPECT_GE(paused.elapsed(), 5000);

    x.key(main, "F3");
    // The shots fired before the pause fly on with the game, and one may hit
    // an enemy: its explosion would open the device before the next shot,
    // or, in the tick of the next firing, take the shot's place. A shot
    // crosses the field in half a second of ticks, and the device opened
    // for an explosion closes again once idle.
    Pause(1000ms);
    ASSERT_TRUE(waitForDevice(false, 5s)) << "closed when the first shot after the pause is fired";
    auto recording = record();
    ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
    press();
    ASSERT_TRUE(waitForSound(*recording, 5s)) << "the first shot after the pause is heard";
    // All of it, its start too: the device opened for it takes the whole
    // sound, though a busy machine may hold parts of it back.
    std::size_t heard = 0;
    std::string described;
    for (const e2e::Sounding& sounding : soundedOnceQuiet(*recording, 5s)) {
        heard += sounding.length;
        described += std::to_string(sounding.first * 1000 / kRecordingRate) + " ms for "
            + std::to_string(sounding.length * 1000 / kRecordingRate) + " ms; ";
    }
    EXPECT_GE(heard, SamplesOf(kShot - 10ms)) << "heard: " << described;
    EXPECT_TRUE(waitForDevice(true, 5s));
    expectCleanExit(main);
}

} // namespace
