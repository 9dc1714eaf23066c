/*
 * Turns decimal text into flags and range-checked integers, and doubles into plain decimal text.
 * The text conversions share one parser, which splits the input into a sign and two runs of digits
 * without computing a value. The flag test then only looks for a nonzero digit, while the integer
 * conversions round and check the range in 64 bits before narrowing. Formatting takes its own
 * path, rearranging the digits of a scientific rendering. Nothing is kept between calls.
 */
#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// A number as read from text, kept as its digits so that rounding is exact.
struct DecimalText {
    bool negative = false;
    // Both views point into the text that was parsed, so they must not outlive it.
    std::string_view whole;    // digits before the point, possibly none
    std::string_view fraction; // digits after the point, possibly none
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Cuts the leading digits off the caller's view, so that parsing goes on at the first character
// after them; the result is empty when there are none.
std::string_view TakeDigits(std::string_view& text)
{
    std::size_t count = 0;
    while (count < text.size() && IsDigit(text[count]))
        ++count;
    const std::string_view digits = text.substr(0, count);
    text.remove_prefix(count);
    return digits;
}

std::optional<DecimalText> ReadDecimal(std::string_view text)
{
    text = TrimBlanks(text);
    DecimalText number;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        number.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    number.whole = TakeDigits(text);
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        number.fraction = TakeDigits(text);
    }
    // Anything left over, such as a second point, a letter or a blank between sign and digits,
    // rejects the whole text.
    if (!text.empty() || (number.whole.empty() && number.fraction.empty()))
        return std::nullopt;
    return number;
}

bool AllZeros(std::string_view digits)
{
    return digits.find_first_not_of('0') == std::string_view::npos;
}

// Rounds half to even on the digits and checks the range as it goes, so that
// no digit string, however long, can overflow.
std::optional<std::int64_t> ToWhole(std::string_view text, std::int64_t min, std::int64_t max)
{
    const std::optional<DecimalText> number = ReadDecimal(text);
    if (!number)
        return std::nullopt;

    // The magnitude may reach max + 1 only on the negative side (-32768).
    const std::int64_t limit = number->negative ? -min : max;
    std::int64_t magnitude = 0;
    for (const char digit : number->whole) {
        magnitude = magnitude * 10 + (digit - '0');
        // Checked after each digit, so magnitude is at most limit before the next multiplication
        // and stays far inside 64 bits.
        if (magnitude > limit)
            return std::nullopt;
    }

    const std::string_view fraction = number->fraction;
    if (!fraction.empty()) {
        const char first = fraction.front();
        const bool aboveHalf = first > '5' || (first == '5' && !AllZeros(fraction.substr(1)));
        const bool exactlyHalf = first == '5' && AllZeros(fraction.substr(1));
        if (aboveHalf || (exactlyHalf && magnitude % 2 == 1))
            ++magnitude;
        // Rounding can leave the range, hence the second check: "32767.5" goes up to 32768 and
        // fails for 16 bits, while "-32768.5" stays at the even 32768 and passes.
        if (magnitude > limit)
            return std::nullopt;
    }
    return number->negative ? -magnitude : magnitude;
}

} // namespace

std::optional<bool> ToFlag(std::string_view text)
{
    const std::optional<DecimalText> number = ReadDecimal(text);
    if (!number)
        return std::nullopt;
    return !AllZeros(number->whole) || !AllZeros(number->fraction);
}

std::optional<std::int16_t> ToInt16(std::string_view text)
{
    const std::optional<std::int64_t> value = ToWhole(text, std::numeric_limits<std::int16_t>::min(),
        std::numeric_limits<std::int16_t>::max());
    if (!value)
        return std::nullopt;
    return static_cast<std::int16_t>(*value);
}

std::optional<std::int32_t> ToInt32(std::string_view text)
{
    const std::optional<std::int64_t> value = ToWhole(text, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max());
    if (!value)
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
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
