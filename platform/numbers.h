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

// A floating-point value for display: rounded to at most 15 significant
// digits, in plain decimal notation (never an exponent), no trailing zeros
// after the point, no point when whole, a point whatever the locale, a minus
// sign when negative and never "-0". 140.0 / 1000 * 100 gives "14". Not a
// number gives "nan", infinities "inf" and "-inf".
std::string FormatNumber(double value);

} // namespace platform
