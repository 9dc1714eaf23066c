/*
 * Builds a WAV file in memory from the inside out. FmtBody lays out the format fields, RiffChunk
 * wraps that body and the sample data, and RiffWave puts the file header in front. Every number
 * passes through PutLittleEndian, so the result doesn't depend on the host's byte order.
 */
#include "tests/support/wavefile.h"

namespace testing_support {

void PutLittleEndian(std::string& to, std::uint64_t value, int bytes)
{
    // Lowest byte first: 22050 (0x5622) in four bytes gives 22 56 00 00. Bits above the given
    // width are dropped.
    for (int i = 0; i < bytes; ++i)
        to.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string RiffChunk(std::string_view id, std::string_view body)
{
    std::string chunk(id);
    // The length leaves out the padding byte: a 3-byte body says 3 but takes 4.
    PutLittleEndian(chunk, body.size(), 4);
    chunk += body;
    if (body.size() % 2 != 0)
        chunk.push_back('\0');
    return chunk;
}

std::string RiffWave(std::string_view chunks)
{
    std::string file = "RIFF";
    // The 4 counts "WAVE"; "RIFF" and the length itself are not included.
    PutLittleEndian(file, 4 + chunks.size(), 4);
    file += "WAVE";
    file += chunks;
    return file;
}

std::string FmtBody(const WaveFormat& f)
{
    std::string body;
    PutLittleEndian(body, f.extensible ? 0xFFFE : f.tag, 2);
    PutLittleEndian(body, f.channels, 2);
    PutLittleEndian(body, f.rate, 4);
    PutLittleEndian(body, std::uint64_t(f.rate) * f.blockAlign, 4);
    PutLittleEndian(body, f.blockAlign, 2);
    PutLittleEndian(body, f.bits, 2);
    if (f.extensible) {
        // 22 bytes follow: 2 + 4 + 2 + 14.
        PutLittleEndian(body, 22, 2);
        // wSamplesPerBlock for ADPCM, wValidBitsPerSample for the others.
        PutLittleEndian(body, f.tag == kWaveImaAdpcm || f.tag == kWaveMsAdpcm ? f.samplesPerBlock : f.bits, 2);
        PutLittleEndian(body, f.channels == 2 ? 3 : 4, 4); // front left and right, or front centre
        PutLittleEndian(body, f.tag, 2);
        // The explicit length matters, because the literal starts with a zero byte and would
        // otherwise count as empty.
        body += std::string_view("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    } else if (f.tag == kWaveMsAdpcm) {
        const int coefficients[] {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};
        // Two 2-byte fields and seven pairs of 2-byte coefficients: 32 bytes.
        PutLittleEndian(body, 4 + 7 * 4, 2);
        PutLittleEndian(body, f.samplesPerBlock, 2);
        PutLittleEndian(body, 7, 2);
        for (const int c : coefficients)
            PutLittleEndian(body, static_cast<std::uint16_t>(c), 2);
    } else if (f.tag == kWaveImaAdpcm) {
        PutLittleEndian(body, 2, 2);
        PutLittleEndian(body, f.samplesPerBlock, 2);
    }
    return body;
}

std::string WaveFile(const WaveFormat& format, std::string_view data)
{
    return RiffWave(RiffChunk("fmt ", FmtBody(format)) + RiffChunk("data", data));
}

} // namespace testing_support
