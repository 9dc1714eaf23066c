// The real program's audio device as the audio server and the process's own
// threads show it: open while sound can be heard, gone once sound is turned
// off in Options and a few seconds into a pause, and back for the next shot.

#include "tests/e2e/endtoend.h"
#include "tests/e2e/pulseserver.h"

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

class SoundDevice : public e2e::EndToEnd {
protected:
    void SetUp() override
    {
        EndToEnd::SetUp();
        if (IsSkipped())
            return;
        if (const std::optional<std::string> why = e2e::WhyNothingCanBeHeard(pulse))
            GTEST_SKIP() << *why;
    }

    // Sound on, and a shot of a single tone of that length; the game of
    // the Executioner under way, its window focused.
    QString startGame(std::chrono::milliseconds shot)
    {
        const std::filesystem::path sounds = file("snds");
        std::filesystem::create_directory(sounds);
        testing_support::WriteToneWav(sounds / "fire.wav", {{600, static_cast<int>(shot.count())}});
        testing_support::WriteToneWav(sounds / "explode.wav", {{1200, 400}});
        testing_support::WriteToneWav(sounds / "intro.wav", {{2400, 300}});
        e2e::WriteFile(file("morvella.ini"), "[options]\r\nsound=1\r\nenemy=0\r\nplayer=0\r\n[Level]\r\nlevel=1\r\n");
        e2e::WriteFile(file("TopScores.dat"), e2e::kCleared);
        game.setEnvironment(pulse.clientEnvironment());
        const QString main = startToMainWindow(false);
        if (main.isEmpty())
            return main;
        newGame(main, 144);
        Pause(300ms);
        x.focus(main);
        return main;
    }

    std::unique_ptr<Recorder> record()
    {
        return std::make_unique<Recorder>(pulse, pulse.folder() / ("recording-" + std::to_string(++m_recordings) + ".raw"));
    }

    // Space down for a tick or two: one firing.
    void fire() const
    {
        x.run("xdotool", {"keydown", "space"});
        Pause(30ms);
        x.run("xdotool", {"keyup", "space"});
    }

    // Whether the game holds the device: a client of the server, with SDL's
    // threads; false once it holds neither.
    bool deviceOpen()
    {
        const std::optional<std::set<qint64>> clients = pulse.clientProcesses();
        EXPECT_TRUE(clients) << "pactl lists the clients";
        const bool client = clients && clients->count(game.pid()) > 0;
        const bool threads = !SoundThreads(game.pid()).empty();
        EXPECT_EQ(client, threads) << "the server's clients and the process's threads agree";
        return client || threads;
    }
    // Waits up to timeout for the device to be open, or closed.
    bool waitForDevice(bool open, std::chrono::milliseconds timeout)
    {
        QElapsedTimer timer;
        timer.start();
        while (deviceOpen() != open) {
            if (timer.elapsed() > timeout.count())
                return false;
            Pause(100ms);
        }
        return true;
    }

    // Waits up to timeout for anything to sound in the recording.
    static bool waitForSound(const Recorder& recording, std::chrono::milliseconds timeout)
    {
        QElapsedTimer timer;
        timer.start();
        while (e2e::Soundings(recording.samples(), 1).empty()) {
            if (timer.elapsed() > timeout.count())
                return false;
            Pause(50ms);
        }
        return true;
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

    void expectCleanExit(const QString& main)
    {
        x.key(main, "alt+f e");
        EXPECT_FALSE(game.running(3000ms)) << "the program ends";
        EXPECT_TRUE(game.output().isEmpty()) << "no console noise: " << game.output().toStdString();
    }

    e2e::PulseServer pulse;
    int m_recordings = 0;
};

TEST_F(SoundDevice, SoundTurnedOffInOptionsLetsTheDeviceGoAtOnce)
{
    // A shot that sounds for twenty seconds: what closes the device before
    // its end is the Ok alone.
    const QString main = startGame(20000ms);
    ASSERT_FALSE(main.isEmpty());
    auto recording = record();
    ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
    fire();
    ASSERT_TRUE(waitForSound(*recording, 5s)) << "the shot is heard";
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
    EXPECT_FALSE(deviceOpen()) << "opened by a sound, not by the setting";
    auto again = record();
    ASSERT_TRUE(again->running()) << again->failure().toStdString();
    fire();
    EXPECT_TRUE(waitForSound(*again, 5s)) << "the next shot is heard";
    EXPECT_TRUE(waitForDevice(true, 5s));
    expectCleanExit(main);
}

TEST_F(SoundDevice, APauseLetsTheDeviceGoAndTheFirstShotAfterItIsHeardWhole)
{
    constexpr auto kShot = 600ms;
    const QString main = startGame(kShot);
    ASSERT_FALSE(main.isEmpty());
    for (int i = 0; i < 3; ++i) {
        fire();
        Pause(300ms);
    }
    ASSERT_TRUE(waitForDevice(true, 5s)) << "a client of the server, with SDL's threads";

    x.key(main, "F3");
    QElapsedTimer paused;
    paused.start();
    Pause(5000ms);
    // pactl itself may take a while on a busy machine.
    EXPECT_TRUE(waitForDevice(false, 1000ms)) << "5 s into the pause, neither a client nor SDL's threads";
    EXPECT_GE(paused.elapsed(), 5000);

    x.key(main, "F3");
    auto recording = record();
    ASSERT_TRUE(recording->running()) << recording->failure().toStdString();
    fire();
    ASSERT_TRUE(waitForSound(*recording, 5s)) << "the first shot after the pause is heard";
    Pause(kShot + 300ms);
    const std::vector<e2e::Sounding> heard = e2e::Soundings(recording->samples(), SamplesOf(20ms));
    ASSERT_EQ(heard.size(), 1U) << "one shot";
    // Its start too: the device opened for it takes the whole sound.
    EXPECT_NEAR(static_cast<double>(heard[0].length), static_cast<double>(SamplesOf(kShot)), static_cast<double>(SamplesOf(10ms)));
    EXPECT_TRUE(deviceOpen());
    expectCleanExit(main);
}

} // namespace
