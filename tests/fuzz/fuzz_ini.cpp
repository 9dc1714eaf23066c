// The settings file's reader and writer on arbitrary file bytes, and the
// number rules on arbitrary text. Besides crashes it checks what must hold
// for every input: a write reads back as written and changes no other entry,
// the file read in pieces of any size gives what it gives read whole, and the
// conversions agree with one another.

#include "platform/numbers.h"
#include "platform/profile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Reports a broken rule and aborts, which libFuzzer takes as a crash, so it keeps the input.
// Unlike assert, the check stays in builds that define NDEBUG.
void Require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// Folds only the ASCII letters and ignores the locale; bytes above 127 pass through unchanged.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names match when they have the same length and differ at most in ASCII case, so "Level" equals
// "LEVEL" but not "Level ".
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

struct Probe {
    const char* section;
    const char* key;
};

// Fixed entries looked up in each input, whether or not the text holds them. They are the "other
// entries" a write must leave alone and the names a read in pieces must find.
constexpr Probe kProbes[] = {
    {"options", "sound"}, {"options", "enemy"}, {"options", "player"}, {"Level", "level"}, {"a", "b"},
};

// Writes one entry into the text and compares lookups before and after. When SetProfileValue gives
// no text there is nothing to compare, and the check ends without a failure.
void CheckProfile(const std::string& fileText, const std::string& section, const std::string& key,
    const std::string& value)
{
    // The result is dropped on purpose: the lookup has to survive any section and key, even those
    // for which the write below gives nothing.
    platform::FindProfileValue(fileText, section, key);
    const std::optional<std::string> written = platform::SetProfileValue(fileText, section, key, value);
    if (!written)
        return;
    Require(platform::FindProfileValue(*written, section, key) == value, "a write reads back as written");
    for (const Probe& probe : kProbes) {
        // A probe that names the written entry may rightly change, so it is skipped. Case is
        // ignored: writing "OPTIONS" / "Sound" excludes the probe "options" / "sound".
        if (SameName(probe.section, section) && SameName(probe.key, key))
            continue;
        Require(platform::FindProfileValue(*written, probe.section, probe.key)
                == platform::FindProfileValue(fileText, probe.section, probe.key),
            "a write changes no other entry");
    }
}

// The file's bytes in a file of memory, so that the reader can read them in
// pieces as it reads the real file.
class MemoryFile {
public:
    // The bytes must go in with a single write; a short write counts as a failure. Empty input
    // passes, since writing 0 bytes returns 0.
    explicit MemoryFile(const std::string& bytes)
        : m_fd(::memfd_create("fuzz_ini", MFD_CLOEXEC))
    {
        Require(m_fd >= 0 && ::write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
            "a file of memory holds the input");
    }
    ~MemoryFile() { ::close(m_fd); }
    // The object owns its descriptor. A copy would close it a second time, perhaps after the
    // number had been given to another file.
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Opening this path gives a new file position at 0, although m_fd itself stands at the end
    // after the write. The path works only while this object lives.
    std::string path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

private:
    int m_fd;
};

// Reads the same entries from a file, pieceBytes at a time, and from the text in memory. The file
// reader is given a limit of 254, so the whole-text value is cut to its first 254 bytes before
// comparing; a value of 300 bytes must come back as its first 254.
void CheckPieces(const std::string& fileText, const std::string& section, const std::string& key,
    std::size_t pieceBytes)
{
    const MemoryFile file(fileText);
    for (const Probe& probe : kProbes) {
        Require(platform::ReadProfileString(probe.section, probe.key, file.path(), 254, pieceBytes)
                == platform::FindProfileValue(fileText, probe.section, probe.key).substr(0, 254),
            "a read in pieces finds what a read of the whole text finds");
    }
    // The input's own names are compared only when neither is empty; the probes cover the rest.
    if (!section.empty() && !key.empty()) {
        Require(platform::ReadProfileString(section, key, file.path(), 254, pieceBytes)
                == platform::FindProfileValue(fileText, section, key).substr(0, 254),
            "a read in pieces finds what a read of the whole text finds");
    }
}

// Each rule holds in one direction only. The text "40000" fits 32 bits but not 16, so a result
// from ToInt32 demands nothing of ToInt16.
void CheckConversions(const std::string& text)
{
    const std::optional<std::int16_t> small = platform::ToInt16(text);
    const std::optional<std::int32_t> large = platform::ToInt32(text);
    const std::optional<bool> flag = platform::ToFlag(text);
    if (small)
        Require(large && *large == *small, "ToInt16 and ToInt32 agree");
    // This line requires a non-zero number to be true. For zero it only asks that a flag exists.
    if (large)
        Require(flag.has_value() && (*large == 0 || *flag), "a number that converts is a flag");
    if (flag && !*flag)
        Require(large && *large == 0, "a false flag is zero");
    if (large)
        Require(platform::ToInt32(std::to_string(*large)) == large, "a whole number reads back");
}

// NaN and the infinities are formatted too, but only to see that the call returns; the rules below
// apply to finite values.
void CheckFormat(double value)
{
    const std::string text = platform::FormatNumber(value);
    if (!std::isfinite(value))
        return;
    // The letter e and the plus sign are not in the set, so 1e300 has to be written out digit by
    // digit.
    Require(text.find_first_not_of("-.0123456789") == std::string::npos, "plain decimal notation");
    Require(text != "-0", "no minus zero");
    const std::size_t point = text.find('.');
    // Only digits after a point can be superfluous: the zeros of "100" count, those of "1.50" do
    // not.
    if (point != std::string::npos) {
        Require(text.find('.', point + 1) == std::string::npos, "one point at most");
        Require(text.back() != '0' && text.back() != '.', "no trailing zeros");
    }

    // The text is exactly the value rounded to 15 significant digits.
    char buffer[64];
    // Scientific notation with precision 14 gives one digit before the point and 14 after it, 15
    // in all. The longest result, such as -1.23456789012345e-300, takes 22 characters of the 64.
    const std::to_chars_result rounded
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    // Both texts are read back and compared as doubles, because "1.5" and "1.50000000000000e+00"
    // differ as strings. The start value 0 matters: by the standard, from_chars leaves its target
    // alone when a number is out of range. The largest double rounds up to 1.79769313486232e308,
    // which is out of range.
    double expected = 0;
    std::from_chars(buffer, rounded.ptr, expected);
    double read = 0;
    const std::from_chars_result parsed = std::from_chars(text.data(), text.data() + text.size(), read);
    Require(parsed.ptr == text.data() + text.size(), "the text reads as a number");
    Require(read == expected || (read == 0 && expected == 0), "rounded to 15 significant digits");
}

} // namespace

// Strings are taken from the front of the data and numbers from the back. Once the data runs out
// the provider yields empty strings and lowest values, so short inputs still run every check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(24);
    const std::string key = input.ConsumeRandomLengthString(24);
    const std::string value = input.ConsumeRandomLengthString(64);
    const std::size_t pieceBytes = input.ConsumeIntegralInRange<std::size_t>(platform::kLeastPiece, 64);
    // The last eight bytes, as a double's bits.
    const auto bits = input.ConsumeIntegral<std::uint64_t>();
    double number = 0;
    // Copying the bits, rather than converting the integer, reaches every kind of double,
    // including NaN, infinities and subnormals.
    std::memcpy(&number, &bits, sizeof number);
    // This takes everything that is left, so it has to come after all the other fields.
    const std::string fileText = input.ConsumeRemainingBytesAsString();

    CheckProfile(fileText, section, key, value);
    CheckPieces(fileText, section, key, pieceBytes);
    CheckConversions(value);
    CheckConversions(key);
    CheckFormat(number);
    return 0;
}
