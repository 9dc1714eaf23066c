/*
 * Pins down how text becomes whole numbers and flags, and how doubles become text. Most tests walk
 * a table of inputs and expected results, where an empty optional stands for refused text. The
 * whole-number conversions round ties to even and check the range on the rounded value, while the
 * flag conversion only asks whether the number is zero. The test that feeds text in pieces takes
 * its expected values from the one-call conversions, so it proves agreement with them and relies
 * on the tables for the values themselves.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using platform::FormatNumber;
using platform::ToFlag;
using platform::ToInt16;
using platform::ToInt32;

// One input and its result; std::nullopt means the text must be refused.
struct WholeCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

std::string Quoted(const char* text)
{
    // The quotes make leading, trailing and lone blanks visible in a failure message.
    return std::string("\"") + text + "\"";
}

TEST(ToInt16, ReadsDecimalsAndRoundsHalfToEven)
{
    // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Digits past the tie decide
    // otherwise, so 2.5000001 gives 3. The range applies after rounding, which is why 32767.4 and
    // -32768.5 are still accepted.
    const WholeCase cases[] = {
        {"0", 0},
        {"7", 7},
        {"  7  ", 7},
        {"+7", 7},
        {"-25", -25},
        {"0007", 7},
        {"-0", 0},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"0.5", 0},
        {"1.5", 2},
        {"2.4999999", 2},
        {"2.5000001", 3},
        // A double would make this exactly 2.5 and round it down.
        {"2.50000000000000000001", 3},
        {"-0.4", 0},
        {"5.", 5},
        {".5", 0},
        {".51", 1},
        {"25", 25},
        {"32767", 32767},
        {"-32768", -32768},
        {"32767.4", 32767},
        {"-32768.5", -32768},
        {"000000000000000000000000032767", 32767},
    };
    for (const WholeCase& c : cases) {
        const std::optional<std::int16_t> value = ToInt16(c.text);
        // Has to stop the test here, since the next line dereferences the optional.
        ASSERT_TRUE(value.has_value()) << Quoted(c.text);
        EXPECT_EQ(*value, *c.expected) << Quoted(c.text);
    }
}

TEST(ToInt16, RefusesWhatIsNoNumberOrOutOfRange)
{
    // Blanks around a number are skipped, but tabs are not. At the upper edge 32767.5 is a tie
    // that rounds to the even 32768 and falls out of range; at the lower edge the tie -32768.5
    // still fits, so it takes -32768.6 to be refused.
    const char* const refused[] = {
        "", " ", "abc", "on", "true", "false", "1e3", "0x10", "1,000", "1 000", "- 5", "5-", "--5",
        "+-5", ".", "-", "+", "1..2", "1.2.3", "\t5", "5\t", "5a", "5 a",
        "32768", "-32769", "32767.5", "-32768.6", "99999999999999999999999999",
        "-99999999999999999999999999",
    };
    for (const char* text : refused)
        EXPECT_FALSE(ToInt16(text).has_value()) << Quoted(text);
}

TEST(ToInt16, StopsAtTheViewsEnd)
{
    const std::string text = "12345";
    // The view ends in the middle of a longer digit string, so a reader that ran on to the
    // terminating null would see 12345 instead of 12.
    EXPECT_EQ(ToInt16(std::string_view(text).substr(0, 2)), 12);
}

TEST(ToInt32, CoversTheWholeThirtyTwoBitRange)
{
    // The same edges as for 16 bits: 2147483646.5 rounds down to an even number that fits,
    // 2147483647.5 rounds up to 2147483648, which does not.
    const WholeCase cases[] = {
        {"525", 525},
        {"-25", -25},
        {" 525 ", 525},
        {"40000", 40000},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483646.5", 2147483646},
        {"-2147483648.5", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"2147483647.5", std::nullopt},
        {"", std::nullopt},
        {"Ann ", std::nullopt},
    };
    for (const WholeCase& c : cases)
        EXPECT_EQ(ToInt32(c.text), c.expected) << Quoted(c.text);
}

TEST(ToFlag, ZeroIsFalseAnyOtherNumberTrue)
{
    struct Case {
        const char* text;
        std::optional<bool> expected;
    };
    // Nothing is rounded or range-checked here: 0.5 is true although it would round to 0 as a
    // whole number, and a number too large for 32 bits is true as well. Words such as "true" are
    // refused like other text.
    const Case cases[] = {
        {"0", false},
        {"1", true},
        {"2", true},
        {"-1", true},
        {" 1 ", true},
        {"00", false},
        {"0.0", false},
        {"-0", false},
        {"0.5", true},
        {"99999999999999999999999", true},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"on", std::nullopt},
        {"true", std::nullopt},
        {"false", std::nullopt},
        {"yes", std::nullopt},
        {"1e0", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToFlag(c.text), c.expected) << Quoted(c.text);
}

TEST(ToInt32, TextOfAnyLengthConvertsByItsDigits)
{
    const std::string zeros(300 * 1024, '0');
    const std::string blanks(300 * 1024, ' ');
    // The deciding character sits behind 300 KiB of filler. A final 1 after "2.5" and the zeros
    // breaks the tie, giving 3 instead of 2, and a stray character at the very end still refuses
    // the whole text.
    const struct {
        std::string text;
        std::optional<std::int32_t> expected;
    } cases[] = {
        {zeros + "7", 7},
        {"-" + zeros + "2147483648", std::numeric_limits<std::int32_t>::min()},
        {blanks + "+" + zeros + "5" + blanks, 5},
        {"7." + zeros + "1", 7},
        {"7.4" + std::string(300 * 1024, '9'), 7},
        {"2.5" + zeros, 2},
        {"3.5" + zeros, 4},
        {"2.5" + zeros + "1", 3},
        {"-2.5" + zeros + "1", -3},
        {"." + zeros + "6", 0},
        {"2147483647.5" + zeros, std::nullopt},
        {"1" + zeros, std::nullopt},
        {std::string(300 * 1024, '9'), std::nullopt},
        {"5" + zeros + "x", std::nullopt},
        {"5." + zeros + ".", std::nullopt},
        {zeros + " 5", std::nullopt},
        {"5" + blanks + "5", std::nullopt},
    };
    // Prints just the first 40 characters and the length, as the whole text would flood the log.
    for (const auto& c : cases)
        EXPECT_EQ(ToInt32(c.text), c.expected) << Quoted(c.text.substr(0, 40).c_str()) << " of " << c.text.size();
}

TEST(NumberReader, TextInPiecesConvertsAsTheWholeText)
{
    const char* const texts[] = {"0", "7", "  7  ", "+7", "-25", "0007", "-0", "2.5", "3.5", "-3.5", "0.5", "2.4999999",
        "2.50000000000000000001", "5.", ".5", ".51", "32767", "-32768", "32767.5", "-32768.5", "32768", "40000",
        "2147483647", "-2147483648", "2147483647.5", "99999999999999999999999999", "0.0", "", " ", "abc", "- 5",
        "5-", "--5", "+-5", ".", "-", "+", "1..2", "1.2.3", "\t5", "5 a", "1 000", "-.5", "- "};
    for (const char* text : texts) {
        const std::string_view whole(text);
        // Tries each pair of cuts with first <= second, so pieces may be empty, and signs, points
        // and blanks get separated from their digits. A text of three characters such as "2.5" is
        // split in 10 ways.
        for (std::size_t first = 0; first <= whole.size(); ++first) {
            for (std::size_t second = first; second <= whole.size(); ++second) {
                platform::NumberReader reader;
                reader.feed(whole.substr(0, first));
                reader.feed(whole.substr(first, second - first));
                reader.feed(whole.substr(second));
                // All three results are asked of the same reader, so asking for one must not
                // disturb the next.
                EXPECT_EQ(reader.flag(), ToFlag(whole)) << Quoted(text) << " cut at " << first << ", " << second;
                EXPECT_EQ(reader.int16(), ToInt16(whole)) << Quoted(text) << " cut at " << first << ", " << second;
                EXPECT_EQ(reader.int32(), ToInt32(whole)) << Quoted(text) << " cut at " << first << ", " << second;
            }
        }
    }
}

TEST(FormatNumber, PlainDecimalWithAtMostFifteenSignificantDigits)
{
    struct Case {
        double value;
        const char* expected;
    };
    // Rounding to 15 significant digits hides binary noise: 0.1 + 0.2 is stored as about
    // 0.30000000000000004 and prints as 0.3. Digits beyond the fifteenth before the point become
    // zeros, and negative zero loses its sign.
    const Case cases[] = {
        {2500, "2500"},
        {73.5, "73.5"},
        {140.0 / 1000 * 100, "14"},
        {14.000000000000002, "14"},
        {0, "0"},
        {-0.0, "0"},
        {-73.5, "-73.5"},
        {-2500, "-2500"},
        {0.1 + 0.2, "0.3"},
        {100, "100"},
        {0.5, "0.5"},
        {2.0 / 3, "0.666666666666667"},
        {100.0 / 3, "33.3333333333333"},
        {1e15, "1000000000000000"},
        {1e20, "100000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {1.5e-7, "0.00000015"},
        {-1e-20, "-0.00000000000000000001"},
        {999999999999999.9, "1000000000000000"},
        {std::nan(""), "nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value), c.expected) << "value " << c.value;
}

TEST(FormatNumber, NeverWritesAnExponentEvenAtTheEndsOfTheRange)
{
    const std::string largest = FormatNumber(std::numeric_limits<double>::max());
    // The largest double is about 1.797e308, so it has 309 digits: 15 significant ones, then 294
    // zeros.
    EXPECT_EQ(largest.size(), 309u);
    EXPECT_EQ(largest.substr(0, 15), "179769313486232");
    EXPECT_EQ(largest.find_first_not_of("0123456789"), std::string::npos);

    const std::string smallest = FormatNumber(std::numeric_limits<double>::denorm_min());
    // The smallest is about 4.94e-324: "0.", then 323 zeros, then 15 significant digits.
    EXPECT_EQ(smallest.size(), 2u + 323 + 15);
    EXPECT_EQ(smallest.substr(0, 2), "0.");
    EXPECT_EQ(smallest.substr(smallest.size() - 15), "494065645841247");
    // Starts behind the "0.", as the point itself would count as a non-digit.
    EXPECT_EQ(smallest.find_first_not_of("0123456789", 2), std::string::npos);
}

} // namespace
