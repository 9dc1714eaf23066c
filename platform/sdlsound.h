#pragma once

// Sound effects on SDL_mixer. Every call that may wait for the audio server or
// for a file (starting the audio device, reading and decoding files, closing)
// runs on a worker thread of the player's own; play() only leaves the name of
// the file for it and returns. All sounds share one channel, so a newer sound
// stops the one still playing. The device is opened on the first play, opened
// again at most once a second while it is lost or missing, and a missing,
// broken or oversized file is silence for that sound alone.

#include "platform/sound.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

namespace platform {

class SdlSoundPlayer final : public SoundPlayer {
public:
    // A file larger than this is no sound effect; it counts as missing and is
    // never read.
    static constexpr std::uintmax_t kLargestFile = 32 * 1024 * 1024;
    // How long the destructor waits for the worker to close the device: a
    // stalled audio server can hold that close for as long as it stalls, and
    // the program must still end.
    static constexpr std::chrono::milliseconds kCloseWait {300};

    SdlSoundPlayer();
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void play(const std::filesystem::path& wavFile) override;

private:
    struct Shared;
    static void Work(const std::shared_ptr<Shared>& shared);

    // Shared with the worker, which outlives the player when it is stuck in
    // the audio server at exit.
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
};

} // namespace platform
