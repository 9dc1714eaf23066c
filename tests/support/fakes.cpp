/*
 * Synthesises 16-bit WAV files and makes scratch folders on disk for tests. Both tone writers
 * build their samples in memory and pass them to one helper, which has WaveFile add the headers. A
 * scratch folder exists from its constructor to its destructor, which deletes it with whatever the
 * test left inside.
 */
#include "tests/support/fakes.h"

#include "tests/support/wavefile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace testing_support {

namespace {

// A 16-bit PCM WAV file of the samples, frame after frame.
void WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, ToneFormat format = {})
{
    // The bytes are copied in host order, so this relies on a little-endian machine, as WAV
    // samples are little-endian.
    const std::string data(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
    std::ofstream(file, std::ios::binary) << WaveFile({kWavePcm, format.channels, format.rate, 2u * format.channels, 16}, data);
}

// Whether every user may pass through each folder from the root down to this one.
bool AnyoneMayEnter(const std::filesystem::path& folder)
{
    for (std::filesystem::path at = std::filesystem::absolute(folder);; at = at.parent_path()) {
        struct stat status {};
        if (::stat(at.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0)
            return false;
        // The root is its own parent, which ends the walk: /tmp/a checks /tmp/a, /tmp and /.
        if (at == at.parent_path())
            return true;
    }
}

} // namespace

void WriteToneWav(const std::filesystem::path& file, int milliseconds)
{
    const ToneFormat format;
    std::vector<std::int16_t> samples(format.rate * static_cast<std::uint32_t>(milliseconds) / 1000);
    // The sign flips every 25 samples, so a period is 50 samples: a square wave of 22050 / 50 =
    // 441 Hz.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((i / 25) % 2 ? 8000 : -8000);
    WriteWav(file, samples);
}

void WriteToneWav(const std::filesystem::path& file, const std::vector<Note>& notes, ToneFormat format)
{
    constexpr double amplitude = 12000;
    std::vector<std::int16_t> samples;
    for (const Note& note : notes) {
        // Counted in 64 bits, since 44100 Hz times 100000 ms already exceeds 32.
        const std::uint64_t count = std::uint64_t {format.rate} * static_cast<std::uint64_t>(note.milliseconds) / 1000;
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto sample = static_cast<std::int16_t>(amplitude * std::sin(2 * M_PI * note.hertz * i / format.rate));
            // One copy per channel keeps the samples interleaved, frame by frame.
            samples.insert(samples.end(), format.channels, sample);
        }
    }
    WriteWav(file, samples, format);
}

TempFolder::TempFolder(For who)
{
    std::filesystem::path parent = std::filesystem::temp_directory_path();
    // A private temporary folder (pam_tmpdir makes one) keeps other users
    // out; /tmp is everyone's.
    if (who == For::AnyUser && !AnyoneMayEnter(parent))
        parent = "/tmp";
    std::string pattern = (parent / "morvella-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern holds the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // With an error code a failed removal is not thrown, which would end the program from a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace testing_support
