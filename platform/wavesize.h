#pragma once

// How much memory the sound in a WAV file takes once decoded, told from its
// header alone, so that a sound too big to keep is refused before anything
// of it is decoded. The header is read the way SDL's WAV loader reads it
// with strict truncation: the first "fmt " chunk and the first "data" chunk
// within the RIFF length (the whole file when that length is 0), a chunk
// padded to an even length. A file that this loader would refuse in any
// case gives nothing: no fmt or data chunk, a fmt chunk after the data, a
// data chunk longer than the bytes the file holds, or a format it does not
// decode (only PCM of 8, 16, 24 and 32 bits, 32-bit float, A-law, mu-law,
// IMA ADPCM and MS ADPCM, also in the extensible header except MS ADPCM).

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

struct WaveSize {
    std::uint64_t frames = 0;
    int channels = 0;
    int rate = 0;
    // Bytes of one decoded sample: 1 for 8-bit PCM, 2 for 16-bit PCM, the
    // companded formats and ADPCM, 4 for 24 and 32-bit PCM and float.
    int sampleBytes = 0;

    // What the decoder hands out, before any conversion.
    std::uint64_t decodedBytes() const;
    // The same sound converted to another rate, channel count and sample
    // size; a frame more than the conversion makes at the most.
    std::uint64_t convertedBytes(int toRate, int toChannels, int toSampleBytes) const;
};

std::optional<WaveSize> MeasureWave(std::string_view file);

} // namespace platform
