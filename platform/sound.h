#pragma once

// Sound effects: start a WAV file and return at once.

#include <filesystem>

namespace platform {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const std::filesystem::path& wavFile) = 0;
    // Sound cannot be heard any more (the player turned it off): what plays
    // stops, and whatever the sounds held open goes until the next play.
    // Returns at once.
    virtual void silence() = 0;
};

} // namespace platform
