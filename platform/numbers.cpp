#include "platform/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// A whole part this large is beyond the range of every conversion, however
// many digits follow; holding it there keeps the arithmetic from overflowing.
constexpr std::int64_t kBeyondEveryRange = std::int64_t {1} << 32;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

void NumberReader::feed(std::string_view text)
{
    for (const char c : text) {
        switch (m_state) {
        case State::Lead:
            if (c == ' ')
                continue;
            if (c == '-' || c == '+') {
                m_negative = c == '-';
                m_state = State::Sign;
                continue;
            }
            [[fallthrough]];
        case State::Sign:
        case State::Whole:
            if (IsDigit(c)) {
                m_magnitude = std::min(m_magnitude * 10 + (c - '0'), kBeyondEveryRange);
                m_digits = true;
                m_state = State::Whole;
            } else if (c == '.') {
                m_state = State::Fraction;
            } else {
                m_state = c == ' ' ? State::Trail : State::Invalid;
            }
            continue;
        case State::Fraction:
        case State::LaterFraction:
            if (!IsDigit(c)) {
                m_state = c == ' ' ? State::Trail : State::Invalid;
            } else if (m_state == State::Fraction) {
                m_firstFraction = c;
                m_digits = true;
                m_state = State::LaterFraction;
            } else {
                m_laterNonZero = m_laterNonZero || c != '0';
            }
            continue;
        case State::Trail:
            if (c != ' ')
                m_state = State::Invalid;
            continue;
        case State::Invalid:
            return;
        }
    }
}

// Rounds half to even on the digits kept, then checks the range.
template <typename Int>
std::optional<Int> NumberReader::whole() const
{
    if (!isNumber())
        return std::nullopt;
    // The magnitude may reach max + 1 only on the negative side (-32768).
    const std::int64_t limit
        = m_negative ? -std::int64_t {std::numeric_limits<Int>::min()} : std::numeric_limits<Int>::max();
    std::int64_t magnitude = m_magnitude;
    const bool aboveHalf = m_firstFraction > '5' || (m_firstFraction == '5' && m_laterNonZero);
    const bool exactlyHalf = m_firstFraction == '5' && !m_laterNonZero;
    if (aboveHalf || (exactlyHalf && magnitude % 2 == 1))
        ++magnitude;
    if (magnitude > limit)
        return std::nullopt;
    return static_cast<Int>(m_negative ? -magnitude : magnitude);
}

std::optional<bool> NumberReader::flag() const
{
    if (!isNumber())
        return std::nullopt;
    return m_magnitude != 0 || m_firstFraction != '0' || m_laterNonZero;
}

std::optional<std::int16_t> NumberReader::int16() const
{
    return whole<std::int16_t>();
}

std::optional<std::int32_t> NumberReader::int32() const
{
    return whole<std::int32_t>();
}

std::optional<bool> ToFlag(std::string_view text)
{
    NumberReader reader;
    reader.feed(text);
    return reader.flag();
}

std::optional<std::int16_t> ToInt16(std::string_view text)
{
    NumberReader reader;
    reader.feed(text);
    return reader.int16();
}

std::optional<std::int32_t> ToInt32(std::string_view text)
{
    NumberReader reader;
    reader.feed(text);
    return reader.int32();
}

std::string FormatNumber(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";

    // Scientific form with 14 digits after the point is exactly the value
    // rounded to 15 significant digits; to_chars ignores the locale.
    char buffer[64];
    const std::to_chars_result written
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));

    const bool negative = scientific.front() == '-';
    const std::size_t mantissaStart = negative ? 1 : 0;
    const std::size_t exponentMark = scientific.find('e');
    std::string digits;
    for (std::size_t i = mantissaStart; i < exponentMark; ++i) {
        if (scientific[i] != '.')
            digits += scientific[i];
    }
    int exponent = 0;
    std::string_view exponentText = scientific.substr(exponentMark + 1);
    // from_chars accepts a minus sign but no plus, which to_chars writes for exponents of zero and
    // up.
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    const std::size_t lastNonZero = digits.find_last_not_of('0');
    if (lastNonZero == std::string::npos)
        return "0"; // zero, minus zero included
    digits.erase(lastNonZero + 1);

    std::string text = negative ? "-" : "";
    if (exponent < 0) {
        text += "0.";
        // The first digit stands one place after the point at exponent -1, so 0.05, with digits
        // "5" and exponent -2, needs one zero in between.
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
        return text;
    }
    // 1500 has digits "15" and exponent 3, so four whole digits are due and two zeros are
    // appended; 12.5 has digits "125" and exponent 1, so the point goes in after "12".
    const std::size_t wholeDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= wholeDigits) {
        text += digits;
        text.append(wholeDigits - digits.size(), '0');
        return text;
    }
    text.append(digits, 0, wholeDigits);
    text += '.';
    text.append(digits, wholeDigits);
    return text;
}

} // namespace platform
