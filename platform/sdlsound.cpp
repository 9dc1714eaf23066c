#include "platform/sdlsound.h"

#include "platform/files.h"
#include "platform/wavesize.h"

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
// How often an open device is looked at while no sound is asked for: for a
// loss, and for the end of its last sound.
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

// What an open device plays, and so what the decoded sounds are made for.
struct DeviceFormat {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    bool operator==(const DeviceFormat&) const = default;
};

// The mixer stops a chunk that plays before it frees it, and frees one
// whether or not a device is open.
struct FreeChunk {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

struct Sound {
    FileStamp stamp; // of the file as it was read
    std::unique_ptr<Mix_Chunk, FreeChunk> chunk; // none for a file that holds no sound
};

// The audio device with the decoded sounds; used by the worker thread alone.
class Device {
public:
    Device() = default;
    ~Device()
    {
        m_sounds.clear();
        close();
        // Freeing a chunk with no device open leaves an error note in this
        // thread's storage of SDL, which SDL frees only when told to.
        SDL_TLSCleanup();
    }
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
        DeviceFormat format;
        Mix_QuerySpec(&format.rate, &format.format, &format.channels);
        // Sounds decoded for another format would play at the wrong pitch.
        if (format != m_format) {
            m_sounds.clear();
            m_format = format;
        }
        m_open = true;
        return true;
    }

    // SDL's audio threads and its connections to the server go with the
    // device; the decoded sounds stay for the next one.
    void close()
    {
        if (!m_open)
            return;
        Mix_HaltChannel(-1);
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

    bool playing() const { return Mix_Playing(-1) > 0; }

    // A file that cannot be read (missing, no regular file, too big) is
    // looked for again next time. One that was read is decoded once, and
    // stays silent when it is no sound, until its stamp changes.
    void play(const std::filesystem::path& file)
    {
        const std::optional<FileStamp> stamp = StampOfFile(file);
        auto found = m_sounds.find(file);
        // What was kept of a file that has changed since, or gone, goes
        // before anything is read: a sound is held in one version only.
        if (found != m_sounds.end() && (!stamp || found->second.stamp != *stamp)) {
            m_sounds.erase(found);
            found = m_sounds.end();
        }
        if (!stamp || static_cast<std::uintmax_t>(stamp->size) > SdlSoundPlayer::kLargestFile)
            return;
        if (found == m_sounds.end()) {
            std::string bytes;
            if (ReadWholeFile(file, bytes, SdlSoundPlayer::kLargestFile) != FileRead::Ok)
                return;
            found = m_sounds.emplace(file, Sound {*stamp, decode(bytes)}).first;
        }
        if (found->second.chunk)
            Mix_PlayChannel(0, found->second.chunk.get(), 0);
    }

private:
    // Only a RIFF WAVE file is a sound here: SDL_mixer would also take other
    // formats for one. One too big to keep is refused before it is decoded.
    std::unique_ptr<Mix_Chunk, FreeChunk> decode(const std::string& bytes) const
    {
        const std::optional<WaveSize> size = MeasureWave(bytes);
        const int sampleBytes = SDL_AUDIO_BITSIZE(m_format.format) / 8;
        if (!size || size->decodedBytes() > SdlSoundPlayer::kLargestSound
            || size->convertedBytes(m_format.rate, m_format.channels, sampleBytes) > SdlSoundPlayer::kLargestSound)
            return nullptr;
        SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        std::unique_ptr<Mix_Chunk, FreeChunk> chunk(memory ? Mix_LoadWAV_RW(memory, 1) : nullptr);
        if (chunk && chunk->alen == 0)
            chunk.reset();
        return chunk;
    }

    bool m_open = false;
    DeviceFormat m_format;
    std::map<std::filesystem::path, Sound> m_sounds;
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
    bool silence = false;
    bool quit = false;
    bool done = false;
};

// The worker: the only thread that calls SDL. The mutex is never held across
// a call that may wait. The device is opened only for a sound, and an open
// one is looked at every kCheckEvery: lost, or silent since kIdleClose, it is
// closed.
void SdlSoundPlayer::Work(const std::shared_ptr<Shared>& shared)
{
    snd_lib_error_set_handler(QuietAlsa);
    Device device;
    std::optional<Shared::Request> pending;
    // Set by an attempt to open the device that failed.
    Clock::time_point nextAttempt {};
    // When the device last played a sound, or began to.
    Clock::time_point lastHeard {};
    for (;;) {
        bool silence = false;
        {
            std::unique_lock lock(shared->mutex);
            const auto woken = [&] { return shared->quit || shared->silence || shared->request; };
            if (device.isOpen())
                shared->wake.wait_for(lock, kCheckEvery, woken);
            else if (pending)
                shared->wake.wait_until(lock, nextAttempt, woken);
            else
                shared->wake.wait(lock, woken);
            if (shared->quit)
                break;
            silence = std::exchange(shared->silence, false);
            // A sound asked for before the silence is dropped with it; the
            // silence took any that waited here.
            if (silence)
                pending.reset();
            if (shared->request)
                pending = std::exchange(shared->request, std::nullopt);
        }
        const Clock::time_point now = Clock::now();
        if (device.isOpen() && (silence || device.lost()))
            device.close();
        if (pending && now - pending->at >= kStale)
            pending.reset();
        if (!pending) {
            if (device.isOpen() && device.playing())
                lastHeard = now;
            else if (device.isOpen() && now - lastHeard >= kIdleClose)
                device.close();
            continue;
        }
        if (!device.isOpen()) {
            if (now < nextAttempt)
                continue;
            if (!device.open()) {
                nextAttempt = now + kRetryEvery;
                continue;
            }
        }
        // An open that waited for the server may have outlasted the moment.
        if (Clock::now() - pending->at < kStale)
            device.play(pending->file);
        pending.reset();
        lastHeard = Clock::now();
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
    // The worker starts with the first sound, not before: with sound off
    // no device is opened at all.
    if (!m_worker.joinable()) {
        try {
            m_worker = std::thread(Work, m_shared);
        } catch (const std::system_error&) {
            // No thread to be had: silence, and another try at the next sound.
        }
    }
}

void SdlSoundPlayer::silence()
{
    // Without a worker no device was ever opened.
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->request.reset();
        m_shared->silence = true;
    }
    m_shared->wake.notify_one();
}

} // namespace platform
