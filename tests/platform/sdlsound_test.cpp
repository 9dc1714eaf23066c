// The sound player on SDL's disk driver, which mixes in real time into a file
// instead of a server. The test files hold constant levels at the device's
// own rate, so the file shows sample for sample what was played: which
// sound (by its level), how long, and whether two were mixed.

#include "platform/sdlsound.h"
#include "tests/support/eventually.h"
#include "tests/support/fakes.h"
#include "tests/support/filewatch.h"
#include "tests/support/wavefile.h"

#include <gtest/gtest.h>

#include <array>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr int Frames(int milliseconds) { return kRate * milliseconds / 1000; }

// Levels of the test sounds in 16 bits; two sounds mixed would show as their
// sum, which is none of them.
constexpr int kFireHigh = 2000;
constexpr int kFireLow = 4000;
constexpr int kExplosion = 7168; // also whole in 8 bits
constexpr int kBonus = 13000;
constexpr std::array kLevels {kFireHigh, kFireLow, kExplosion, kBonus};

// The level a sample belongs to: converting mono to stereo may be off by one
// or two on the last frames of a sound.
int LevelOf(int sample)
{
    for (int level : kLevels) {
        if (std::abs(sample - level) <= level / 100)
            return level;
    }
    return sample;
}

struct Format {
    const char* name;
    int tag; // 1 PCM, 3 float
    int bits;
    int channels;
    int rate;
};

struct Level {
    int value; // in 16 bits
    int milliseconds;
};

// A WAV file of constant levels, one after the other.
std::string Wave(const Format& format, const std::vector<Level>& levels)
{
    std::string data;
    for (const Level& level : levels) {
        const int frames = format.rate * level.milliseconds / 1000;
        for (int i = 0; i < frames * format.channels; ++i) {
            if (format.tag == 3) {
                const float value = static_cast<float>(level.value) / 32768.0F;
                std::uint32_t bits = 0;
                std::memcpy(&bits, &value, 4);
                testing_support::PutLittleEndian(data, bits, 4);
            } else if (format.bits == 8) {
                testing_support::PutLittleEndian(data, static_cast<std::uint64_t>(128 + level.value / 256), 1);
            } else {
                testing_support::PutLittleEndian(data,
                    static_cast<std::uint64_t>(static_cast<std::int64_t>(level.value) << (format.bits - 16)), format.bits / 8);
            }
        }
    }
    const auto channels = static_cast<unsigned>(format.channels);
    const auto bits = static_cast<unsigned>(format.bits);
    return testing_support::WaveFile(
        {static_cast<unsigned>(format.tag), channels, static_cast<unsigned>(format.rate), channels * bits / 8, bits}, data);
}

constexpr Format kPlain {"16-bit mono at the device's rate", 1, 16, 1, kRate};

// SDL's audio threads in this process, by id: one for each open device,
// named after it.
std::set<std::string> AudioThreads()
{
    std::set<std::string> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name.rfind("SDLAudio", 0) == 0)
            threads.insert(task.path().filename().string());
    }
    return threads;
}

// Waits up to timeout for the device to be open, or closed, and says whether it is.
bool WaitForDevice(bool open, std::chrono::milliseconds timeout)
{
    return testing_support::Eventually(timeout, 20ms, [&] { return AudioThreads().empty() != open; });
}

void Write(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// A stretch of the output at one level.
struct Stretch {
    int level;
    int frames;
};

class SdlSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", output().c_str(), 1);
        ::unsetenv("SDL_DISKAUDIODELAY");
        std::filesystem::create_directory(sounds());
        Write(sound("fire.wav"), Wave(kPlain, {{kFireHigh, 20}, {kFireLow, 180}}));
        Write(sound("explode.wav"), Wave(kPlain, {{kExplosion, 100}}));
        Write(sound("intro.wav"), Wave(kPlain, {{kBonus, 150}}));
    }

    // A fresh player, sound files and output, for the next case of a table.
    void restart()
    {
        player.reset();
        std::filesystem::remove_all(sounds());
        std::filesystem::remove(output());
        SetUp();
        player = std::make_unique<platform::SdlSoundPlayer>();
    }

    std::filesystem::path output() const { return folder.path() / "output.raw"; }
    std::filesystem::path sounds() const { return folder.path() / "snds"; }
    std::filesystem::path sound(const char* name) const { return sounds() / name; }

    // The left channel of everything the player played, once the player has
    // ended, as runs of one level; silence between sounds is left out. A
    // device opened again starts the output afresh.
    std::vector<Stretch> played()
    {
        player.reset();
        return playedSoFar();
    }
    // The same while the player goes on, and how many frames of silence
    // follow the last sound so far.
    struct Heard {
        std::vector<Stretch> runs;
        std::size_t silentTail = 0;
    };
    Heard heardSoFar() const
    {
        std::ifstream in(output(), std::ios::binary);
        std::vector<std::int16_t> samples;
        std::int16_t frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
            samples.push_back(frame[0]);
        Heard heard;
        for (std::size_t i = 0; i < samples.size();) {
            const int level = LevelOf(samples[i]);
            std::size_t end = i;
            while (end < samples.size() && LevelOf(samples[end]) == level)
                ++end;
            if (level != 0)
                heard.runs.push_back({level, static_cast<int>(end - i)});
            heard.silentTail = level == 0 ? end - i : 0;
            i = end;
        }
        return heard;
    }
    std::vector<Stretch> playedSoFar() const { return heardSoFar().runs; }

    // Waits until at least that many runs have been played, and, when asked,
    // the output has gone quiet after them: a busy machine may take a while
    // to wake the worker or the device.
    bool waitForRuns(std::size_t count, bool quiet) const
    {
        return testing_support::Eventually(20s, 10ms, [&] {
            const Heard heard = heardSoFar();
            return heard.runs.size() >= count && (!quiet || heard.silentTail >= static_cast<std::size_t>(Frames(50)));
        });
    }

    // Opens the device with a sound of silence and waits until it runs, so
    // that what follows finds the worker and the device ready however busy
    // the machine is: each sound then starts a moment after its play.
    void openDevice()
    {
        Write(sound("quiet.wav"), Wave(kPlain, {{0, 50}}));
        player->play(sound("quiet.wav"));
        ASSERT_TRUE(WaitForDevice(true, 10s));
        std::error_code error;
        const auto written = [&] { return std::filesystem::file_size(output(), error) >= 4U * Frames(100); };
        ASSERT_TRUE(testing_support::Eventually(10s, 10ms, written)) << "the device writes";
    }

    // Once the device has closed: a sound opens it afresh and is heard whole.
    void expectTheNextSoundOpensTheDevice()
    {
        player->play(sound("intro.wav"));
        EXPECT_TRUE(WaitForDevice(true, 5s)) << "the next sound opens the device again";
        EXPECT_TRUE(waitForRuns(1, true));
        const std::vector<Stretch> runs = played();
        ASSERT_EQ(runs.size(), 1U) << Describe(runs);
        EXPECT_EQ(runs[0].level, kBonus) << Describe(runs);
        EXPECT_EQ(runs[0].frames, Frames(150)) << "heard whole: " << Describe(runs);
    }

    static std::string Describe(const std::vector<Stretch>& runs)
    {
        std::string text;
        for (const Stretch& run : runs)
            text += std::to_string(run.level) + " for " + std::to_string(run.frames) + " frames; ";
        return text;
    }

    testing_support::TempFolder folder;
    std::unique_ptr<platform::SdlSoundPlayer> player = std::make_unique<platform::SdlSoundPlayer>();
};

TEST_F(SdlSoundTest, EachSoundPlaysToItsEndAlone)
{
    openDevice();
    player->play(sound("explode.wav"));
    ASSERT_TRUE(waitForRuns(1, true));
    player->play(sound("fire.wav"));
    ASSERT_TRUE(waitForRuns(3, true));
    const std::vector<Stretch> runs = played();
    const std::vector<Stretch> expected {{kExplosion, Frames(100)}, {kFireHigh, Frames(20)}, {kFireLow, Frames(180)}};
    ASSERT_EQ(runs.size(), expected.size()) << Describe(runs);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].level, expected[i].level) << Describe(runs);
        EXPECT_EQ(runs[i].frames, expected[i].frames) << Describe(runs);
    }
}

TEST_F(SdlSoundTest, ANewerSoundStopsTheOneStillPlaying)
{
    struct Case {
        const char* what;
        const char* second;
        std::vector<int> levelsAfterTheCut; // what follows the cut fire sound
    };
    const Case cases[] {
        {"the same sound again starts from its beginning", "fire.wav", {kFireHigh, kFireLow}},
        {"another sound takes its place", "explode.wav", {kExplosion}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // Long enough to be still playing at the second play, however late
        // a busy machine wakes this thread for it.
        constexpr int kLowMs = 1500;
        Write(sound("fire.wav"), Wave(kPlain, {{kFireHigh, 20}, {kFireLow, kLowMs}}));
        openDevice();
        player->play(sound("fire.wav"));
        ASSERT_TRUE(waitForRuns(2, false)) << "the first sound plays";
        player->play(sound(c.second));
        ASSERT_TRUE(waitForRuns(2 + c.levelsAfterTheCut.size(), true));
        const std::vector<Stretch> runs = played();
        ASSERT_EQ(runs.size(), 2 + c.levelsAfterTheCut.size()) << "nothing mixed: " << Describe(runs);
        EXPECT_EQ(runs[0].level, kFireHigh) << Describe(runs);
        EXPECT_EQ(runs[1].level, kFireLow) << Describe(runs);
        EXPECT_LT(runs[1].frames, Frames(kLowMs)) << "cut short: " << Describe(runs);
        for (std::size_t i = 0; i < c.levelsAfterTheCut.size(); ++i)
            EXPECT_EQ(runs[2 + i].level, c.levelsAfterTheCut[i]) << Describe(runs);
        EXPECT_EQ(runs.back().frames, c.levelsAfterTheCut.size() == 1 ? Frames(100) : Frames(kLowMs)) << "heard whole: " << Describe(runs);
    }
}

TEST_F(SdlSoundTest, OfSoundsStartedTogetherTheLastIsHeardWhole)
{
    openDevice();
    // The bomb bonus: its own sound, then an explosion for each enemy slot.
    player->play(sound("intro.wav"));
    for (int slot = 0; slot < 5; ++slot)
        player->play(sound("explode.wav"));
    ASSERT_TRUE(waitForRuns(1, true));
    const std::vector<Stretch> runs = played();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().level, kExplosion) << Describe(runs);
    EXPECT_EQ(runs.back().frames, Frames(100)) << Describe(runs);
    for (const Stretch& run : runs)
        EXPECT_TRUE(run.level == kBonus || run.level == kExplosion) << "nothing mixed: " << Describe(runs);
}

TEST_F(SdlSoundTest, EveryKindOfWaveFilePlays)
{
    const Format formats[] {
        {"8-bit", 1, 8, 1, kRate},
        {"16-bit", 1, 16, 1, kRate},
        {"24-bit", 1, 24, 1, kRate},
        {"32-bit", 1, 32, 1, kRate},
        {"32-bit float", 3, 32, 1, kRate},
        {"16-bit stereo", 1, 16, 2, kRate},
        {"16-bit at 22050 Hz", 1, 16, 1, 22050},
        {"16-bit at 48000 Hz", 1, 16, 1, 48000},
    };
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        restart();
        openDevice();
        Write(sound("explode.wav"), Wave(format, {{kExplosion, 100}}));
        player->play(sound("explode.wav"));
        EXPECT_TRUE(waitForRuns(1, true));
        // Another rate is converted, which smooths the edges of the sound
        // by a few frames.
        int heard = 0;
        for (const Stretch& run : played())
            heard += run.level == kExplosion ? run.frames : 0;
        EXPECT_NEAR(heard, Frames(100), Frames(1)) << format.name;
    }
}

TEST_F(SdlSoundTest, ABadFileIsSilenceForThatSoundAlone)
{
    const std::string whole = Wave(kPlain, {{kExplosion, 100}});
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] {
        {"missing", [](const std::filesystem::path&) {}},
        {"empty", [](const std::filesystem::path& file) { Write(file, ""); }},
        {"header only", [&](const std::filesystem::path& file) { Write(file, whole.substr(0, 44)); }},
        {"cut short", [&](const std::filesystem::path& file) { Write(file, whole.substr(0, whole.size() / 2)); }},
        {"no WAV at all", [](const std::filesystem::path& file) { Write(file, "RIFF? not a sound at all, only text"); }},
        {"another format named .wav", [](const std::filesystem::path& file) { Write(file, "OggS" + std::string(4000, '\x01')); }},
        {"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
        {"a pipe", [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"larger than any sound effect", [&](const std::filesystem::path& file) {
             Write(file, whole);
             std::filesystem::resize_file(file, platform::SdlSoundPlayer::kLargestFile + 1);
         }},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Permissions hold nobody back who runs as root.
    if (::geteuid() != 0) {
        all.push_back({"unreadable", [&](const std::filesystem::path& file) {
                           Write(file, whole);
                           std::filesystem::permissions(file, std::filesystem::perms::none);
                       }});
    }
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        restart();
        openDevice();
        const std::filesystem::path bad = sound("explode.wav");
        std::filesystem::remove(bad);
        c.make(bad);
        testing_support::FileWatch watch(sounds());
        ASSERT_TRUE(watch.watching());

        // The bad sound while a good one plays, and just before one.
        player->play(sound("intro.wav"));
        ASSERT_TRUE(waitForRuns(1, false)) << "the good sound plays";
        player->play(bad);
        std::this_thread::sleep_for(250ms);
        player->play(bad);
        std::this_thread::sleep_for(20ms);
        player->play(sound("intro.wav"));
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(waitForRuns(2, true));
        const auto before = Clock::now();
        const std::vector<Stretch> runs = played();
        EXPECT_LT(Clock::now() - before, 1s) << "the player ends at once";

        ASSERT_EQ(runs.size(), 2U) << Describe(runs);
        for (const Stretch& run : runs) {
            EXPECT_EQ(run.level, kBonus) << Describe(runs);
            EXPECT_EQ(run.frames, Frames(150)) << Describe(runs);
        }
        if (std::filesystem::is_fifo(bad) || std::filesystem::is_directory(bad)) {
            EXPECT_FALSE(watch.opened().count("explode.wav")) << "never opened";
        }
        if (std::filesystem::is_regular_file(bad) && std::filesystem::file_size(bad) > platform::SdlSoundPlayer::kLargestFile) {
            EXPECT_FALSE(watch.read().count("explode.wav")) << "as good as missing: never read";
        }
    }
}

TEST_F(SdlSoundTest, AFilePutInPlaceLaterIsPlayed)
{
    openDevice();
    const std::filesystem::path later = sound("later.wav");
    player->play(later);
    std::this_thread::sleep_for(200ms);
    Write(later, Wave(kPlain, {{kExplosion, 100}}));
    player->play(later);
    EXPECT_TRUE(waitForRuns(1, true));
    const std::vector<Stretch> runs = played();
    ASSERT_EQ(runs.size(), 1U) << Describe(runs);
    EXPECT_EQ(runs[0].frames, Frames(100));
}

TEST_F(SdlSoundTest, WithoutAnyDeviceTheConsoleStaysQuiet)
{
    // ALSA without a card it can find prints its complaints itself.
    const std::filesystem::path config = folder.path() / "asound.conf";
    Write(config, "pcm.!default { type hw card nosuchcard }\n");
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    testing::internal::CaptureStderr();
    player->play(sound("fire.wav"));
    std::this_thread::sleep_for(1500ms); // a try to open the device again included
    player->play(sound("fire.wav"));
    const auto before = Clock::now();
    player.reset();
    const auto took = Clock::now() - before;
    const std::string printed = testing::internal::GetCapturedStderr();
    ::unsetenv("ALSA_CONFIG_PATH");
    EXPECT_EQ(printed, "");
    EXPECT_LT(took, 1s);
}

TEST_F(SdlSoundTest, NeitherTheEndNorASilenceWaitsWhileTheDeviceCannotBeClosed)
{
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] {
        {"the player's end", [&] { player.reset(); }},
        {"a silence", [&] { player->silence(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // The disk driver waits this long between two blocks, and its close
        // waits for the wait to end: a server that stalls.
        ::setenv("SDL_DISKAUDIODELAY", "2000", 1);
        player->play(sound("fire.wav"));
        const auto opened = Clock::now();
        while (!std::filesystem::exists(output()) && Clock::now() - opened < 5s)
            std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(std::filesystem::exists(output())) << "the device opens";
        std::this_thread::sleep_for(100ms);
        player->play(sound("explode.wav"));

        const auto before = Clock::now();
        c.act();
        EXPECT_LT(Clock::now() - before, 1s);
        // The worker goes on into the close and ends with it; this process
        // must not end under it, nor another worker call SDL meanwhile.
        std::this_thread::sleep_for(2500ms);
    }
}

TEST_F(SdlSoundTest, SilenceClosesTheDeviceAtOnceAndTheNextSoundOpensItAgain)
{
    // Still playing long after the silence: nothing but the silence closes
    // the device in time.
    Write(sound("explode.wav"), Wave(kPlain, {{kExplosion, 10000}}));
    player->play(sound("explode.wav"));
    ASSERT_TRUE(WaitForDevice(true, 5s)) << "a play opens the device";
    std::this_thread::sleep_for(200ms);
    player->silence();
    EXPECT_TRUE(WaitForDevice(false, 5s)) << "the device and its thread go";

    // Longer than the wait between two attempts to open a missing device.
    for (const auto until = Clock::now() + 1500ms; Clock::now() < until;) {
        ASSERT_TRUE(AudioThreads().empty()) << "nothing opens it again by itself";
        std::this_thread::sleep_for(20ms);
    }
    expectTheNextSoundOpensTheDevice();
}

TEST_F(SdlSoundTest, ADeviceThatHasPlayedNothingForThreeSecondsCloses)
{
    // The idle time counts from the end of the sound, not from its start.
    constexpr auto kSound = 2000ms;
    Write(sound("explode.wav"), Wave(kPlain, {{kExplosion, static_cast<int>(kSound.count())}}));
    const auto started = Clock::now();
    player->play(sound("explode.wav"));
    ASSERT_TRUE(WaitForDevice(true, 5s));
    ASSERT_TRUE(WaitForDevice(false, 15s)) << "an idle device closes";
    const auto closedAfter = Clock::now() - started;
    // The player looks at the device four times a second.
    EXPECT_GE(closedAfter, kSound + platform::SdlSoundPlayer::kIdleClose - 250ms);

    expectTheNextSoundOpensTheDevice();
}

TEST_F(SdlSoundTest, WhileSoundsFollowEachOtherTheDeviceStaysOpen)
{
    openDevice();
    player->play(sound("explode.wav"));
    ASSERT_TRUE(WaitForDevice(true, 5s));
    const std::set<std::string> device = AudioThreads();
    // Over twice the idle time, a sound every second.
    constexpr int kSounds = 8;
    for (int i = 1; i < kSounds; ++i) {
        std::this_thread::sleep_for(1s);
        EXPECT_EQ(AudioThreads(), device) << "the same device, never closed";
        player->play(sound("explode.wav"));
    }
    EXPECT_TRUE(waitForRuns(kSounds, true));
    // A device opened again would have started its output afresh.
    const std::vector<Stretch> runs = played();
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(kSounds)) << Describe(runs);
    for (const Stretch& run : runs)
        EXPECT_EQ(run.frames, Frames(100)) << Describe(runs);
}

TEST_F(SdlSoundTest, ASoundTooBigOnceDecodedIsSilence)
{
    // 8-bit mono at the device's rate takes four times its size as the
    // device's 16-bit stereo; its file stays well below the file limit.
    constexpr std::uint64_t kMostFrames = platform::SdlSoundPlayer::kLargestSound / 4;
    const auto pcm8 = [](std::uint64_t frames) {
        return testing_support::WaveFile({testing_support::kWavePcm, 1, kRate, 1, 8},
            std::string(frames, static_cast<char>(128 + kExplosion / 256)));
    };
    // IMA ADPCM stereo at four times the device's rate: the decoder's own
    // output is four times the file, the converted sound a quarter of that.
    // Each block starts at the level and keeps it: nibbles of zero at the
    // smallest step change nothing.
    const auto ima = [](int blocks) {
        constexpr unsigned kBlock = 2048;
        std::string block;
        for (int channel = 0; channel < 2; ++channel) {
            testing_support::PutLittleEndian(block, kExplosion, 2);
            testing_support::PutLittleEndian(block, 0, 2);
        }
        block.resize(kBlock, '\0');
        std::string data;
        for (int i = 0; i < blocks; ++i)
            data += block;
        return testing_support::WaveFile({testing_support::kWaveImaAdpcm, 2, 4 * kRate, kBlock, 4, 2041}, data);
    };
    constexpr int kImaBlockBytes = 2041 * 2 * 2;
    struct Case {
        const char* what;
        std::string file;
        bool heard;
    };
    const Case cases[] {
        {"64 MiB in the device's format", pcm8(kMostFrames), true},
        {"a frame more", pcm8(kMostFrames + 1), false},
        {"IMA ADPCM whose decoder output alone passes 64 MiB",
            ima(static_cast<int>(platform::SdlSoundPlayer::kLargestSound / kImaBlockBytes + 1)), false},
        {"IMA ADPCM of that kind, short", ima(20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        openDevice();
        ASSERT_LE(c.file.size(), platform::SdlSoundPlayer::kLargestFile) << "no file too big to be read";
        Write(sound("explode.wav"), c.file);
        player->play(sound("explode.wav"));
        // A sound played is heard once decoded, which takes a while.
        bool heard = false;
        for (const auto until = Clock::now() + (c.heard ? 30s : 2s); !heard && Clock::now() < until;) {
            std::this_thread::sleep_for(50ms);
            for (const Stretch& run : playedSoFar())
                heard = heard || (run.level == kExplosion && run.frames >= Frames(100));
        }
        EXPECT_EQ(heard, c.heard);
        // The other sounds still play.
        player->play(sound("intro.wav"));
        std::this_thread::sleep_for(300ms);
        const std::vector<Stretch> runs = played();
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.back().level, kBonus) << Describe(runs);
        EXPECT_EQ(runs.back().frames, Frames(150)) << Describe(runs);
    }
}

TEST_F(SdlSoundTest, AChangedFileIsHeardAnew)
{
    const auto mtime = [](const std::filesystem::path& file) {
        struct stat status {};
        EXPECT_EQ(::stat(file.c_str(), &status), 0);
        return status.st_mtim;
    };
    const auto setMtime = [](const std::filesystem::path& file, timespec time) {
        const timespec times[2] {{0, UTIME_OMIT}, time};
        EXPECT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    // Each way to change the file leaves all but one part of its stamp as it was.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> change;
        std::vector<Stretch> after; // what the next play gives
    };
    const Case cases[] {
        {"written again in place, of the same size",
            [&](const std::filesystem::path& file) { Write(file, Wave(kPlain, {{kBonus, 100}})); }, {{kBonus, Frames(100)}}},
        {"another file renamed into its place, of the same size and time",
            [&](const std::filesystem::path& file) {
                const std::filesystem::path other = sounds() / "other.wav";
                Write(other, Wave(kPlain, {{kBonus, 100}}));
                setMtime(other, mtime(file));
                std::filesystem::rename(other, file);
            },
            {{kBonus, Frames(100)}}},
        {"written in place at another length, its time put back",
            [&](const std::filesystem::path& file) {
                const timespec before = mtime(file);
                Write(file, Wave(kPlain, {{kBonus, 150}}));
                setMtime(file, before);
            },
            {{kBonus, Frames(150)}}},
        {"removed", [](const std::filesystem::path& file) { std::filesystem::remove(file); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        openDevice();
        const std::filesystem::path file = sound("explode.wav");
        player->play(file);
        ASSERT_TRUE(waitForRuns(1, true));
        c.change(file);
        player->play(file);
        std::vector<Stretch> expected {{kExplosion, Frames(100)}};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(waitForRuns(expected.size(), true));
        const std::vector<Stretch> runs = played();
        ASSERT_EQ(runs.size(), expected.size()) << Describe(runs);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].level, expected[i].level) << Describe(runs);
            EXPECT_EQ(runs[i].frames, expected[i].frames) << Describe(runs);
        }
    }
}

TEST_F(SdlSoundTest, AnUnchangedFileIsNotReadAgainNorAfterTheDeviceClosed)
{
    openDevice();
    player->play(sound("explode.wav"));
    ASSERT_TRUE(waitForRuns(1, true));
    testing_support::FileWatch watch(sounds());
    ASSERT_TRUE(watch.watching());
    player->play(sound("explode.wav"));
    ASSERT_TRUE(waitForRuns(2, true));
    player->silence();
    ASSERT_TRUE(WaitForDevice(false, 5s));
    player->play(sound("explode.wav"));
    ASSERT_TRUE(WaitForDevice(true, 5s));
    EXPECT_TRUE(waitForRuns(1, true));
    const std::vector<Stretch> runs = played();
    ASSERT_EQ(runs.size(), 1U) << "heard from the device opened again: " << Describe(runs);
    EXPECT_EQ(runs[0].frames, Frames(100)) << Describe(runs);
    EXPECT_FALSE(watch.opened().count("explode.wav")) << "never opened again";
}

} // namespace
