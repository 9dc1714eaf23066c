#pragma once

// WAV files as encoders write them, built byte for byte: any format tag, the
// 16-byte fmt chunk of PCM, the extra fields of ADPCM (MS ADPCM with its
// seven standard coefficient pairs), the extensible header with the format's
// GUID.

#include <cstdint>
#include <string>
#include <string_view>

namespace testing_support {

enum WaveTag : unsigned {
    kWavePcm = 1,
    kWaveMsAdpcm = 2,
    kWaveFloat = 3,
    kWaveALaw = 6,
    kWaveMuLaw = 7,
    kWaveImaAdpcm = 0x11,
    kWaveMpeg = 0x50,
};

struct WaveFormat {
    unsigned tag;
    unsigned channels;
    unsigned rate;
    unsigned blockAlign;
    unsigned bits;
    unsigned samplesPerBlock = 0; // ADPCM only
    bool extensible = false;
};

// Little-endian, as every field of a RIFF file.
void PutLittleEndian(std::string& to, std::uint64_t value, int bytes);

// A chunk: its id, length and body, padded to an even length.
std::string RiffChunk(std::string_view id, std::string_view body);
// "RIFF", the length, "WAVE" and the chunks.
std::string RiffWave(std::string_view chunks);
std::string FmtBody(const WaveFormat& format);
// A fmt chunk, then a data chunk of the bytes.
std::string WaveFile(const WaveFormat& format, std::string_view data);

} // namespace testing_support
