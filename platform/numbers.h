#pragma once

// Text to number and number to text, the one set of rules that the settings
// file, the top-scores file and the heads-up display share.
//
// Text that reads as a number, for every conversion below:
//   [blanks] [+ or -] digits [. digits] [blanks]
// with at least one digit on either side of the point ("5.", ".5" and "-0.25"
// read; "." and "-" do not). Blanks are spaces only. There is no exponent, no
// hexadecimal, no thousands separator and no word; the point is the decimal
// separator whatever the locale. Any number of digits may be given: a value
// too large for its type is out of range, never wrapped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// False for a number that is zero, true for any other number ("0" false, "1"
// and "2" and "0.5" true). The words true and false are not numbers and fail
// like any other word, so a hand-edited "on" cannot switch anything on.
std::optional<bool> ToFlag(std::string_view text);

// The number taken to the nearest whole number, a half going to the even
// neighbour ("2.5" gives 2, "3.5" gives 4); rounding works on the decimal text
// itself, so "2.50000000000000000001" still gives 3. Fails when the rounded
// value lies outside the type's range.
std::optional<std::int16_t> ToInt16(std::string_view text);
std::optional<std::int32_t> ToInt32(std::string_view text);

// The same rules for text that comes in pieces and may be as long as it
// likes: only what the conversions need is kept (the sign, the whole part up
// to where it is beyond every range, the first digit after the point and
// whether a later one is not zero), so memory stays the same whatever the
// text's length, and what the pieces are does not matter. The three
// conversions above are this, fed their whole text at once.
class NumberReader {
public:
    // The text's next bytes.
    void feed(std::string_view text);

    // What the text fed so far converts to.
    std::optional<bool> flag() const;
    std::optional<std::int16_t> int16() const;
    std::optional<std::int32_t> int32() const;

private:
    // Where the text stands in [blanks] [sign] digits [. digits] [blanks].
    enum class State { Lead, Sign, Whole, Fraction, LaterFraction, Trail, Invalid };

    template <typename Int>
    std::optional<Int> whole() const;
    bool isNumber() const { return m_state != State::Invalid && m_digits; }

    State m_state = State::Lead;
    bool m_negative = false;
    bool m_digits = false;        // a digit on either side of the point
    std::int64_t m_magnitude = 0; // the whole part, held once it is beyond every range
    char m_firstFraction = '0';   // the first digit after the point; '0' when there is none
    bool m_laterNonZero = false;  // a digit after that one is not zero
};

// A floating-point value for display: rounded to at most 15 significant
// digits, in plain decimal notation (never an exponent), no trailing zeros
// after the point, no point when whole, a point whatever the locale, a minus
// sign when negative and never "-0". 140.0 / 1000 * 100 gives "14". Not a
// number gives "nan", infinities "inf" and "-inf".
std::string FormatNumber(double value);

} // namespace platform
