#pragma once

// Sound effects on Qt Multimedia. Each file is loaded once, on its first use,
// and kept; a newer sound stops the one still playing. A missing or broken
// file, or a machine without any audio device, gives silence: the game goes
// on the same.

#include "platform/sound.h"

#include <map>
#include <memory>

class QSoundEffect;

namespace platform {

class QtSoundPlayer final : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;

    // Starts the sound and returns at once; loading and playing happen in
    // the background.
    void play(const std::filesystem::path& wavFile) override;

private:
    struct Effect;
    // Never played: each keeps its file open and its samples in Qt's cache.
    std::map<std::filesystem::path, std::unique_ptr<Effect>> m_effects;
    std::unique_ptr<QSoundEffect> m_playing;
};

} // namespace platform
