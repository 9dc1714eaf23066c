#pragma once

// Sound effects: start a WAV file and return at once.

#include <filesystem>

namespace platform {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const std::filesystem::path& wavFile) = 0;
};

} // namespace platform
