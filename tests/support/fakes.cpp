#include "tests/support/fakes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

namespace {

// A 16-bit PCM WAV file of the samples, frame after frame.
void WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, WavFormat format = {})
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto frameBytes = static_cast<std::uint16_t>(2 * format.channels);
    std::ofstream out(file, std::ios::binary);
    auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(format.channels);
    put32(format.rate);
    put32(format.rate * frameBytes);
    put16(frameBytes);
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

} // namespace

void WriteToneWav(const std::filesystem::path& file, int milliseconds)
{
    const WavFormat format;
    std::vector<std::int16_t> samples(format.rate * static_cast<std::uint32_t>(milliseconds) / 1000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((i / 25) % 2 ? 8000 : -8000);
    WriteWav(file, samples);
}

void WriteToneWav(const std::filesystem::path& file, const std::vector<Note>& notes, WavFormat format)
{
    constexpr double amplitude = 12000;
    std::vector<std::int16_t> samples;
    for (const Note& note : notes) {
        const std::uint64_t count = std::uint64_t {format.rate} * static_cast<std::uint64_t>(note.milliseconds) / 1000;
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto sample = static_cast<std::int16_t>(amplitude * std::sin(2 * M_PI * note.hertz * i / format.rate));
            samples.insert(samples.end(), format.channels, sample);
        }
    }
    WriteWav(file, samples, format);
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "morvella-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace testing_support
