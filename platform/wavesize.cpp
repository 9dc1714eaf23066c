#include "platform/wavesize.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace platform {

namespace {

constexpr unsigned kPcm = 0x0001;
constexpr unsigned kMsAdpcm = 0x0002;
constexpr unsigned kFloat = 0x0003;
constexpr unsigned kALaw = 0x0006;
constexpr unsigned kMuLaw = 0x0007;
constexpr unsigned kImaAdpcm = 0x0011;
constexpr unsigned kExtensible = 0xFFFE;

// The loader reads no more of a fmt chunk than this (MS ADPCM's coefficients).
constexpr std::uint64_t kLongestFormat = 1046;

// The subformat GUID of an extensible header names a format tag in its first
// two bytes; the rest is the same for every format the loader knows.
constexpr std::string_view kGuidTail {"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14};

// A little-endian field; bytes past the end read as zero, as they do for
// the loader's reader of a short fmt chunk.
std::uint32_t Field(std::string_view bytes, std::uint64_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        const std::uint64_t where = at + static_cast<std::uint64_t>(i);
        value = value << 8 | (where < bytes.size() ? static_cast<unsigned char>(bytes[where]) : 0U);
    }
    return value;
}

struct Chunk {
    std::uint64_t body;
    std::uint64_t length;
};

std::uint64_t Blocks(std::uint64_t dataLength, std::uint64_t blockAlign)
{
    return (dataLength + blockAlign - 1) / blockAlign;
}

} // namespace

std::uint64_t WaveSize::decodedBytes() const
{
    return frames * static_cast<std::uint64_t>(channels) * static_cast<std::uint64_t>(sampleBytes);
}

std::uint64_t WaveSize::convertedBytes(int toRate, int toChannels, int toSampleBytes) const
{
    using Wide = unsigned __int128;
    const Wide toFrames = (Wide(frames) * Wide(toRate) + Wide(rate) - 1) / Wide(rate);
    const Wide bytes = toFrames * Wide(toChannels) * Wide(toSampleBytes);
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    return bytes > Wide(kMost) ? kMost : static_cast<std::uint64_t>(bytes);
}

std::optional<WaveSize> MeasureWave(std::string_view file)
{
    if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE")
        return std::nullopt;
    const std::uint64_t riffLength = Field(file, 4, 4);
    const std::uint64_t riffEnd = riffLength == 0 ? std::numeric_limits<std::uint64_t>::max() : 8 + riffLength;
    std::optional<Chunk> fmt;
    std::optional<Chunk> data;
    for (std::uint64_t at = 12; at < riffEnd && at + 8 <= file.size() && !(fmt && data);) {
        const std::string_view id = file.substr(at, 4);
        const Chunk chunk {at + 8, Field(file, at + 4, 4)};
        if (id == "fmt ") {
            if (data)
                return std::nullopt;
            fmt = fmt ? fmt : chunk;
        } else if (id == "data" && !data) {
            data = chunk;
        }
        at = chunk.body + chunk.length + (chunk.length & 1);
    }
    // With strict truncation a data chunk cut short is refused, after the
    // loader has taken memory for all that it claims.
    if (!fmt || !data || data->body + data->length > file.size())
        return std::nullopt;

    const std::uint64_t formatSize = std::min({fmt->length, kLongestFormat, file.size() - fmt->body});
    if (formatSize < 16)
        return std::nullopt;
    const std::string_view format = file.substr(fmt->body, formatSize);
    const unsigned tag = Field(format, 0, 2);
    const unsigned channels = Field(format, 2, 2);
    const std::uint32_t rate = Field(format, 4, 4);
    const unsigned blockAlign = Field(format, 12, 2);
    const unsigned bits = Field(format, 14, 2);
    const unsigned extraSize = formatSize >= 18 ? Field(format, 16, 2) : 0;
    unsigned encoding = tag;
    // wSamplesPerBlock of ADPCM, or, in the extensible header, the field
    // that the loader takes for it.
    std::uint64_t samplesPerBlock = 0;
    if (tag == kExtensible) {
        if (formatSize < 40 || extraSize < 22 || format.substr(26, 14) != kGuidTail)
            return std::nullopt;
        samplesPerBlock = Field(format, 18, 2);
        encoding = Field(format, 24, 2);
        if (encoding == kMsAdpcm)
            return std::nullopt;
    } else if (formatSize >= 20 && extraSize >= 2) {
        samplesPerBlock = Field(format, 18, 2);
    }
    if (channels == 0 || channels > 255 || rate == 0 || rate > INT_MAX || bits == 0 || blockAlign == 0)
        return std::nullopt;

    WaveSize size;
    size.channels = static_cast<int>(channels);
    size.rate = static_cast<int>(rate);
    switch (encoding) {
    case kPcm:
    case kFloat:
        if ((encoding == kPcm ? bits != 8 && bits != 16 && bits != 24 && bits != 32 : bits != 32)
            || blockAlign * 8 != channels * bits)
            return std::nullopt;
        size.frames = data->length / blockAlign;
        // 24-bit samples come out in 32 bits.
        size.sampleBytes = bits == 8 ? 1 : bits == 16 ? 2 : 4;
        break;
    case kALaw:
    case kMuLaw:
        if (bits != 8 || blockAlign != channels)
            return std::nullopt;
        size.frames = data->length / blockAlign;
        size.sampleBytes = 2;
        break;
    case kMsAdpcm:
        // A block header holds 7 bytes and 2 frames for each channel.
        if (channels > 2 || bits != 4 || blockAlign < 7 * channels || formatSize < 22)
            return std::nullopt;
        if (samplesPerBlock == 0)
            samplesPerBlock = (blockAlign - 7 * channels) * 8 / (bits * channels) + 2;
        size.frames = Blocks(data->length, blockAlign) * samplesPerBlock;
        size.sampleBytes = 2;
        break;
    case kImaAdpcm:
        // A block header holds 4 bytes and a frame for each channel.
        if (bits != 4 || blockAlign < 4 * channels || blockAlign % 4 != 0)
            return std::nullopt;
        if (samplesPerBlock == 0)
            samplesPerBlock = (blockAlign - 4 * channels) * 8 / (bits * channels) + 1;
        size.frames = Blocks(data->length, blockAlign) * samplesPerBlock;
        size.sampleBytes = 2;
        break;
    default:
        return std::nullopt;
    }
    return size;
}

} // namespace platform
