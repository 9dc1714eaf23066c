#pragma once

// Scripted stand-ins for the platform services, so that tests run ticks with
// exact, repeatable results.

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keystate.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/timer.h"

#include <array>
#include <deque>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A clock that moves only when told to; every reading may also advance it.
class FakeClock final : public platform::Clock {
public:
    std::int32_t now() override
    {
        ++readings;
        const std::int32_t reading = time;
        time = platform::elapsedMs(time, -stepPerReading);
        return reading;
    }
    void advance(std::int32_t ms) { time = platform::elapsedMs(time, -ms); }

    std::int32_t time = 1000;
    std::int32_t stepPerReading = 0;
    int readings = 0;
};

// Keys as the real keyboard reports them: a press made while the game timer
// runs is latched until the next poll of its key, so a tap between two ticks
// counts once; switching the timer drops every latch.
class FakeKeys final : public platform::KeyState {
public:
    bool pressed(platform::Key key) override
    {
        const std::size_t i = platform::KeyIndex(key);
        const bool latched = latch[i];
        latch[i] = false;
        return latched || down[i];
    }
    void setLatching(bool on) override
    {
        latching = on;
        latch.fill(false);
    }
    void press(platform::Key key)
    {
        down[platform::KeyIndex(key)] = true;
        if (latching)
            latch[platform::KeyIndex(key)] = true;
    }
    void release(platform::Key key) { down[platform::KeyIndex(key)] = false; }
    // Down and up again before the next poll.
    void tap(platform::Key key)
    {
        press(key);
        release(key);
    }
    void releaseAll() { down.fill(false); }

    std::array<bool, platform::kKeyCount> down {};
    std::array<bool, platform::kKeyCount> latch {};
    bool latching = false;
};

// Hands out scripted draws, then a fixed value; counts re-seeds.
class FakeRandom final : public platform::RandomSource {
public:
    double next() override
    {
        ++draws;
        if (script.empty())
            return fallback;
        const double value = script.front();
        script.pop_front();
        return value;
    }
    void reseedFromTimeOfDay() override { ++reseeds; }

    std::deque<double> script;
    double fallback = 0.0;
    int draws = 0;
    int reseeds = 0;
};

class FakeDialogs final : public platform::Dialogs {
public:
    struct Message {
        std::string text;
        std::string title;
        platform::MessageIcon icon;
    };
    struct Prompt {
        std::string prompt;
        std::string title;
    };

    void message(const std::string& text, const std::string& title, platform::MessageIcon icon) override
    {
        messages.push_back({text, title, icon});
    }
    std::string prompt(const std::string& prompt, const std::string& title) override
    {
        prompts.push_back({prompt, title});
        if (answers.empty())
            return {};
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<Message> messages;
    std::vector<Prompt> prompts;
    std::deque<std::string> answers;
};

class FakeSound final : public platform::SoundPlayer {
public:
    void play(const std::filesystem::path& wavFile) override { played.push_back(wavFile); }
    void silence() override { ++silences; }
    std::vector<std::filesystem::path> played;
    int silences = 0;
};

class FakeTimer final : public platform::Timer {
public:
    void setEnabled(bool on) override { enabled = on; }
    bool isEnabled() const override { return enabled; }
    bool enabled = false;
};

// A short mono 16-bit PCM tone: a sound file the way the game's sound folder holds them.
void WriteToneWav(const std::filesystem::path& file, int milliseconds);

// A sound of pure sine notes played one after the other, so that a recording
// of what reaches the speakers tells each note, and each file, apart.
struct Note {
    int hertz;
    int milliseconds;
};
// 16-bit PCM at a rate and with channels of its own; each channel carries the
// same notes.
struct ToneFormat {
    std::uint32_t rate = 22050;
    std::uint16_t channels = 1;
};
void WriteToneWav(const std::filesystem::path& file, const std::vector<Note>& notes, ToneFormat format = {});

// A fresh, empty folder that stands in for the program's folder; removed again
// when the test ends. One that a test hands to another user lies where every
// user may reach it, even when the temporary folder is private to its owner.
class TempFolder {
public:
    enum class For { Us, AnyUser };
    explicit TempFolder(For who = For::Us);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace testing_support
