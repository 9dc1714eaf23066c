#pragma once

// Sound effects on SDL_mixer. Every call that may wait for the audio server or
// for a file (opening the audio device, reading and decoding files, closing)
// runs on a worker thread of the player's own; play() and silence() only leave
// word for it and return. All sounds share one channel, so a newer sound
// stops the one still playing.
//
// The device is open only while sound can be heard: a play opens it, and it
// is closed again, its threads and server connections with it, when told
// that sound is off, and once nothing has played for kIdleClose. While it is
// lost or missing it is tried again at most once a second, and only for a
// sound. Decoded sounds outlive a close; a reopened device of another format
// has them decoded again.
//
// A sound is decoded once and kept while its file stays the same: before
// every play a look at the file's stamp (never a read) tells whether it has
// changed, and a changed file is read and decoded again. A missing, broken or
// oversized file is silence for that sound alone.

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
    // Nor is a sound that would take more than this once decoded, in the
    // device's format or as the decoder's output before the conversion. The
    // file's header tells, before anything of it is decoded.
    static constexpr std::uint64_t kLargestSound = 64 * 1024 * 1024;
    // How long the destructor waits for the worker to close the device: a
    // stalled audio server can hold that close for as long as it stalls, and
    // the program must still end.
    static constexpr std::chrono::milliseconds kCloseWait {300};
    // An open device that has played nothing for this long is closed.
    static constexpr std::chrono::seconds kIdleClose {3};

    SdlSoundPlayer();
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void play(const std::filesystem::path& wavFile) override;
    void silence() override;

private:
    struct Shared;
    static void Work(const std::shared_ptr<Shared>& shared);

    // Shared with the worker, which outlives the player when it is stuck in
    // the audio server at exit.
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
};

} // namespace platform
