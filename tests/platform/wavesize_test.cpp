// The size a WAV file's sound takes once decoded, told from its header, held
// against what SDL's own loader and converter make of the same file.

#include "platform/wavesize.h"
#include "tests/support/wavefile.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::FmtBody;
using testing_support::RiffChunk;
using testing_support::RiffWave;
using testing_support::WaveFile;
using Fmt = testing_support::WaveFormat;

constexpr unsigned kPcm = testing_support::kWavePcm;
constexpr unsigned kMsAdpcm = testing_support::kWaveMsAdpcm;
constexpr unsigned kFloat = testing_support::kWaveFloat;
constexpr unsigned kALaw = testing_support::kWaveALaw;
constexpr unsigned kMuLaw = testing_support::kWaveMuLaw;
constexpr unsigned kImaAdpcm = testing_support::kWaveImaAdpcm;
constexpr unsigned kMpeg = testing_support::kWaveMpeg;

// The sound is all zeros, since the tests compare sizes and not samples. The second argument
// counts the bytes of the data chunk and not frames, so callers multiply: 4 * 3001 is 3001 frames
// of 16-bit stereo.
std::string Wave(const Fmt& format, std::size_t dataBytes)
{
    return WaveFile(format, std::string(dataBytes, '\0'));
}

// What SDL's loader gives for the file, and what its converter makes of
// that for a stereo 16-bit device at 44.1 kHz; nothing when it refuses the file.
struct Decoded {
    std::uint64_t bytes;
    // Equals bytes when the sound already has the target format and no conversion is needed.
    std::uint64_t converted;
};

std::optional<Decoded> DecodeWithSdl(const std::string& file)
{
    // The hint makes SDL refuse a data chunk that the file cuts short. By default it would drop
    // the incomplete end and load the rest, and the case of the overlong data chunk would then not
    // be refused.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_AudioSpec spec {};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 hands the stream to SDL, which closes it on failure as well, so the early return
    // leaves nothing to free. The stream reads the string's own memory, so the file must outlive
    // this call.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, &spec, &buffer, &length))
        return std::nullopt;
    SDL_AudioCVT cvt {};
    Decoded decoded {length, length};
    // A result of 0 means that the two formats are the same. The converted size then stays at the
    // loaded length, as for 16-bit stereo at 44.1 kHz: 4 * 3001 = 12004 bytes both times.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, 44100) > 0) {
        // SDL converts in place, and the sound may grow on the way. The buffer therefore has room
        // for the loaded length times len_mult, not just for the result.
        std::vector<Uint8> work(std::size_t(length) * cvt.len_mult);
        std::copy(buffer, buffer + length, work.begin());
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        EXPECT_EQ(SDL_ConvertAudio(&cvt), 0) << SDL_GetError();
        // len_cvt is the size after conversion; len still holds the size that went in.
        decoded.converted = static_cast<std::uint64_t>(cvt.len_cvt);
    }
    SDL_FreeWAV(buffer);
    return decoded;
}

// Runs each file through MeasureWave and through SDL and compares the sizes. The decoded size must
// match exactly, while the converted one may lie up to one frame above SDL's figure but never
// below it.
TEST(MeasureWave, TellsWhatTheDecoderMakesOfEveryFormatItReads)
{
    // Block sizes and frame counts far from round numbers, so that each
    // formula meets a remainder.
    struct Case {
        const char* what;
        std::string file;
    };
    const std::string fmt16 = RiffChunk("fmt ", FmtBody({kPcm, 1, 22050, 2, 16}));
    // In the ADPCM rows the last number is the frames per block. A 256-byte IMA mono block holds
    // one frame in its 4-byte header and two in each further byte: 1 + 252 * 2 = 505. A 512-byte
    // MS mono block holds two frames in its 7-byte header: 2 + 505 * 2 = 1012. A 0 there leaves
    // the count to the reader, and 300 is fewer than the 1017 that 512 bytes would hold.
    const Case cases[] {
        {"8-bit mono at 8 kHz", Wave({kPcm, 1, 8000, 1, 8}, 12345)},
        {"16-bit stereo at 44.1 kHz", Wave({kPcm, 2, 44100, 4, 16}, 4 * 3001)},
        {"24-bit mono at 22.05 kHz, out in 32 bits", Wave({kPcm, 1, 22050, 3, 24}, 3 * 777)},
        {"32-bit stereo at 48 kHz", Wave({kPcm, 2, 48000, 8, 32}, 8 * 999)},
        {"float mono at 96 kHz", Wave({kFloat, 1, 96000, 4, 32}, 4 * 4321)},
        {"A-law mono at 8 kHz", Wave({kALaw, 1, 8000, 1, 8}, 5555)},
        {"mu-law stereo at 11025 Hz", Wave({kMuLaw, 2, 11025, 2, 8}, 2 * 2222)},
        {"IMA ADPCM mono", Wave({kImaAdpcm, 1, 22050, 256, 4, 505}, 256 * 37)},
        {"IMA ADPCM stereo at 176.4 kHz", Wave({kImaAdpcm, 2, 176400, 2048, 4, 2041}, 2048 * 5)},
        {"IMA ADPCM that leaves its frames per block to be worked out", Wave({kImaAdpcm, 1, 8000, 512, 4, 0}, 512 * 3)},
        {"IMA ADPCM with fewer frames to a block than it holds", Wave({kImaAdpcm, 1, 8000, 512, 4, 300}, 512 * 3)},
        {"MS ADPCM mono", Wave({kMsAdpcm, 1, 22050, 512, 4, 1012}, 512 * 11)},
        {"MS ADPCM stereo", Wave({kMsAdpcm, 2, 44100, 1024, 4, 1012}, 1024 * 7)},
        {"MS ADPCM that leaves its frames per block to be worked out", Wave({kMsAdpcm, 1, 8000, 256, 4, 0}, 256 * 9)},
        {"extensible 16-bit stereo", Wave({kPcm, 2, 44100, 4, 16, 0, true}, 4 * 1234)},
        {"extensible float", Wave({kFloat, 1, 32000, 4, 32, 0, true}, 4 * 999)},
        {"extensible IMA ADPCM", Wave({kImaAdpcm, 1, 22050, 256, 4, 505, true}, 256 * 4)},
        {"an odd-sized chunk before fmt, padded to an even length",
            RiffWave(RiffChunk("LIST", std::string(7, 'x')) + fmt16 + RiffChunk("data", std::string(2 * 500, '\0')))},
        {"a second data chunk after the first", RiffWave(fmt16 + RiffChunk("data", std::string(200, '\0')) + RiffChunk("data", std::string(4000, '\0')))},
        {"a RIFF length of 0: the whole file is looked through", [&] {
             std::string file = RiffWave(fmt16 + RiffChunk("data", std::string(2 * 321, '\0')));
             // Bytes 4 to 7 hold the RIFF length. Four bytes replace four, so the chunks behind
             // them stay where they are.
             file.replace(4, 4, std::string(4, '\0'));
             return file;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<platform::WaveSize> size = platform::MeasureWave(c.file);
        const std::optional<Decoded> sdl = DecodeWithSdl(c.file);
        ASSERT_TRUE(sdl) << "SDL reads the file: " << SDL_GetError();
        ASSERT_TRUE(size);
        EXPECT_EQ(size->decodedBytes(), sdl->bytes);
        // The target has to be the one DecodeWithSdl converts to: 44.1 kHz, two channels, two
        // bytes a sample. One frame is thus the 4 bytes allowed below.
        const std::uint64_t converted = size->convertedBytes(44100, 2, 2);
        EXPECT_GE(converted, sdl->converted);
        EXPECT_LE(converted, sdl->converted + 4) << "a frame more at the most";
    }
}

// SDL is asked about each file too, so that a case stays in the list only while the real decoder
// refuses it. The fmt and data chunks built here are good ones; the first cases spoil their order,
// presence or lengths, the later ones the format.
TEST(MeasureWave, RefusesWhatTheDecoderRefuses)
{
    const std::string fmt16 = RiffChunk("fmt ", FmtBody({kPcm, 1, 22050, 2, 16}));
    const std::string data = RiffChunk("data", std::string(2 * 100, '\0'));
    struct Case {
        const char* what;
        std::string file;
    };
    // The file cut short keeps the RIFF header (8), the form type (4), the fmt chunk, the data
    // chunk's header (8) and 100 of its 200 bytes.
    const Case cases[] {
        {"no RIFF WAVE file", "RIFX" + RiffWave(fmt16 + data).substr(4)},
        {"no data chunk", RiffWave(fmt16)},
        {"no fmt chunk", RiffWave(data)},
        {"fmt after data", RiffWave(data + fmt16)},
        {"a data chunk that claims more than the file holds", RiffWave(fmt16 + data).substr(0, 8 + 4 + fmt16.size() + 8 + 100)},
        {"a data chunk past the RIFF length", [&] {
             std::string file = RiffWave(fmt16 + data);
             // The explicit length 4 is needed because the literal holds NUL bytes. Without it the
             // string would end after the first byte, and the replacement would shorten the file
             // and shift its chunks.
             file.replace(4, 4, std::string("\x04\x00\x00\x00", 4) /* the form type alone */);
             return file;
         }()},
        {"12-bit PCM", Wave({kPcm, 1, 8000, 2, 12}, 200)},
        {"64-bit float", Wave({kFloat, 1, 8000, 8, 64}, 800)},
        {"no channels", Wave({kPcm, 0, 8000, 2, 16}, 200)},
        {"no rate", Wave({kPcm, 1, 0, 2, 16}, 200)},
        {"MPEG", Wave({kMpeg, 1, 8000, 1, 8}, 200)},
        {"MS ADPCM in the extensible header", Wave({kMsAdpcm, 1, 8000, 256, 4, 500, true}, 256)},
        {"3-bit IMA ADPCM", Wave({kImaAdpcm, 1, 8000, 256, 3, 0}, 256)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(DecodeWithSdl(c.file)) << "SDL refuses it too";
        EXPECT_FALSE(platform::MeasureWave(c.file));
    }
}

TEST(MeasureWave, ConvertedSizeHoldsForAnyRate)
{
    // No overflow however slow the file and fast the device.
    platform::WaveSize size;
    size.frames = std::uint64_t(1) << 48;
    size.channels = 255;
    size.rate = 1;
    size.sampleBytes = 4;
    // 2^48 frames at 1 Hz become 2^48 * 384000 at the device's rate, which is more than 64 bits
    // hold even before the 32 bytes a frame are counted. The result stops at the largest value
    // instead of wrapping round to a small one.
    EXPECT_EQ(size.convertedBytes(384000, 8, 4), UINT64_MAX);
    size.rate = 48000;
    // With equal rates the frame count stays, and a frame takes the device's 2 * 2 bytes. The
    // file's 255 channels and 4-byte samples don't enter into it.
    EXPECT_EQ(size.convertedBytes(48000, 2, 2), (std::uint64_t(1) << 48) * 4);
    size.frames = 1;
    // One frame at 48 kHz is 0.92 of a frame at 44.1 kHz. It counts as one, so the result is 4
    // bytes and not 0.
    EXPECT_EQ(size.convertedBytes(44100, 2, 2), 4U * 1) << "part of a frame is a whole one";
}

} // namespace
