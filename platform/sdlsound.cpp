#include "platform/sdlsound.h"

#include "platform/files.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// Frames mixed at a time (23 ms): a sound reaches the server within about
// 30 ms. Each block is a wake-up of SDL's audio thread and of PulseAudio's
// client; half the block costs about twice the CPU.
constexpr int kBufferFrames = 1024;
// Between the starts of two attempts to open the device while it is lost or missing.
constexpr auto kRetryEvery = std::chrono::seconds(1);
// How often an open device is looked at for a loss while no sound is asked for.
constexpr auto kCheckEvery = std::chrono::milliseconds(250);
// A sound asked for while the worker waited this long for the device belongs
// to a moment of the game that has passed.
constexpr auto kStale = std::chrono::milliseconds(500);
constexpr Uint32 kSubsystems = SDL_INIT_AUDIO | SDL_INIT_EVENTS;

// ALSA's library prints its complaints (no sound card, say) to stderr itself;
// SDL only needs to learn that the device failed.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
// SDL's own log notes (which driver it took, say) are no business of the player's either.
void QuietSdl(void*, int, SDL_LogPriority, const char*) {}

// Only a RIFF WAVE file is a sound here: SDL_mixer would also take other
// formats for one.
bool IsWave(const std::string& bytes)
{
    return bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
}

// The audio device with the decoded sounds; used by the worker thread alone.
class Device {
public:
    Device() = default;
    ~Device() { close(); }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool isOpen() const { return m_open; }

    bool open()
    {
        // Hints go before every start: SDL_Quit forgets them. SDL must leave
        // the program's signals alone, and a file cut short is no sound.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Morvella");
        SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
        SDL_LogSetOutputFunction(QuietSdl, nullptr);
        // The events carry the news of a lost device.
        if (SDL_InitSubSystem(kSubsystems) != 0) {
            SDL_Quit();
            return false;
        }
        if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr,
                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
            SDL_Quit();
            return false;
        }
        // One channel: a newer sound stops the one still playing.
        Mix_AllocateChannels(1);
        m_open = true;
        return true;
    }

    void close()
    {
        if (!m_open)
            return;
        Mix_HaltChannel(-1);
        for (const auto& [file, chunk] : m_chunks) {
            if (chunk)
                Mix_FreeChunk(chunk);
        }
        // Decoded for this device's format; the next device may differ.
        m_chunks.clear();
        Mix_CloseAudio();
        SDL_Quit();
        m_open = false;
    }

    // Whether SDL has given up on the device (the server went away); SDL does
    // not reconnect by itself.
    bool lost()
    {
        bool lost = false;
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            lost = lost || (event.type == SDL_AUDIODEVICEREMOVED && !event.adevice.iscapture);
        return lost;
    }

    // A file that cannot be read (missing, no regular file, too big) is
    // looked for again next time; one that was read is decoded once, and
    // stays silent when it is no sound.
    void play(const std::filesystem::path& file)
    {
        auto found = m_chunks.find(file);
        if (found == m_chunks.end()) {
            std::string bytes;
            if (ReadWholeFile(file, bytes, SdlSoundPlayer::kLargestFile) != FileRead::Ok)
                return;
            found = m_chunks.emplace(file, Decode(bytes)).first;
        }
        if (found->second)
            Mix_PlayChannel(0, found->second, 0);
    }

private:
    static Mix_Chunk* Decode(const std::string& bytes)
    {
        if (!IsWave(bytes))
            return nullptr;
        SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* chunk = memory ? Mix_LoadWAV_RW(memory, 1) : nullptr;
        if (chunk && chunk->alen == 0) {
            Mix_FreeChunk(chunk);
            chunk = nullptr;
        }
        return chunk;
    }

    bool m_open = false;
    // Null for a file that was read but holds no sound.
    std::map<std::filesystem::path, Mix_Chunk*> m_chunks;
};

} // namespace

struct SdlSoundPlayer::Shared {
    struct Request {
        std::filesystem::path file;
        Clock::time_point at;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    // Only the latest sound matters: a newer one would stop it at once anyway.
    std::optional<Request> request;
    bool quit = false;
    bool done = false;
};

// The worker: the only thread that calls SDL. The mutex is never held across
// a call that may wait.
void SdlSoundPlayer::Work(const std::shared_ptr<Shared>& shared)
{
    snd_lib_error_set_handler(QuietAlsa);
    Device device;
    Clock::time_point nextAttempt {};
    for (;;) {
        std::optional<Shared::Request> request;
        {
            std::unique_lock lock(shared->mutex);
            const Clock::time_point until = device.isOpen() ? Clock::now() + kCheckEvery : nextAttempt;
            shared->wake.wait_until(lock, until, [&] { return shared->quit || shared->request; });
            if (shared->quit)
                break;
            request = std::exchange(shared->request, std::nullopt);
        }
        if (device.isOpen() && device.lost())
            device.close();
        if (!device.isOpen() && Clock::now() >= nextAttempt) {
            nextAttempt = Clock::now() + kRetryEvery;
            device.open();
        }
        if (request && device.isOpen() && Clock::now() - request->at < kStale)
            device.play(request->file);
    }
    device.close();
    std::lock_guard lock(shared->mutex);
    shared->done = true;
    shared->finished.notify_all();
}

SdlSoundPlayer::SdlSoundPlayer()
    : m_shared(std::make_shared<Shared>())
{
}

SdlSoundPlayer::~SdlSoundPlayer()
{
    if (!m_worker.joinable())
        return;
    std::unique_lock lock(m_shared->mutex);
    m_shared->quit = true;
    m_shared->wake.notify_all();
    const bool done = m_shared->finished.wait_for(lock, kCloseWait, [&] { return m_shared->done; });
    lock.unlock();
    // A worker held in the audio server's close is left to the end of the
    // process, which takes it along; it owns its share of the state.
    if (done)
        m_worker.join();
    else
        m_worker.detach();
}

void SdlSoundPlayer::play(const std::filesystem::path& wavFile)
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->request = Shared::Request {wavFile, Clock::now()};
    }
    m_shared->wake.notify_one();
    // The device is opened on the first sound, not before: with sound off
    // no device is opened at all.
    if (!m_worker.joinable()) {
        try {
            m_worker = std::thread(Work, m_shared);
        } catch (const std::system_error&) {
            // No thread to be had: silence, and another try at the next sound.
        }
    }
}

} // namespace platform
