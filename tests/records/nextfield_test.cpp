/*
 * Runs literal record lines through TrimTrailingBlank and NextField and compares the results with
 * tables. NextField changes both of its arguments, so CheckFields looks at three things for each
 * case: the converted destination, what is left of the line, and the returned string, which must
 * equal that rest. The text, 16-bit and 32-bit tables share this one check and differ only in
 * destination type and starting value.
 */
#include "records/highscores.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using records::NextField;
using records::TrimTrailingBlank;

TEST(TrimTrailingBlank, TakesEveryBlankOffTheEnd)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {" ", ""},
        {"  ", ""},
        {"Cy", "Cy"},
        {"Cy ", "Cy"},
        {"Cy  ", "Cy"},
        {"Jo Ann  ", "Jo Ann"},
        {" Cy", " Cy"},
        {"Cy\t", "Cy\t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimTrailingBlank(c.text), c.expected) << "\"" << c.text << "\"";
}

template <typename Destination>
struct FieldCase {
    const char* line;
    Destination expected; // the destination starts as CheckFields is told
    const char* rest;
};

template <typename Destination>
void CheckFields(const FieldCase<Destination>* begin, const FieldCase<Destination>* end, Destination start)
{
    for (const FieldCase<Destination>* c = begin; c != end; ++c) {
        std::string line = c->line;
        // A fresh copy for each case: a field that does not convert must leave exactly this
        // starting value, not the result of the case before.
        Destination destination = start;
        const std::string returned = NextField(line, destination);
        EXPECT_EQ(destination, c->expected) << "line \"" << c->line << "\"";
        EXPECT_EQ(line, c->rest) << "line \"" << c->line << "\"";
        EXPECT_EQ(returned, line) << "line \"" << c->line << "\"";
    }
}

TEST(NextField, SplitsTextFields)
{
    const std::string kept = "kept";
    // An unquoted field keeps the blank that ends it, and a last field without one stays in the
    // line. A quote without a partner changes neither destination nor line.
    const FieldCase<std::string> cases[] = {
        {"Cy 3 525", "Cy ", "3 525"},
        {"525", "525", "525"},
        {"", "", ""},
        {" 3 525", " ", "3 525"},
        {"Cy  3 525", "Cy ", " 3 525"},
        {"'Jo Ann'3 525", "Jo Ann", "3 525"},
        {"'Jo Ann' 3 525", "Jo Ann", " 3 525"},
        {"''3 525", "", "3 525"},
        {"'Ace 3 525", kept, "'Ace 3 525"},
        {"'", kept, "'"},
        {"Cy\t3 525", "Cy\t3 ", "525"},
        {"x'y' 3", "x'y' ", "3"},
    };
    CheckFields(std::begin(cases), std::end(cases), kept);
}

TEST(NextField, ConvertsLevelFieldsToSixteenBits)
{
    constexpr std::int16_t kept = -7;
    // 40000 does not fit sixteen bits, so -7 stays, yet the field is still taken off and "1" is
    // left.
    const FieldCase<std::int16_t> cases[] = {
        {"3 525", 3, "525"},
        {"525", 525, "525"},
        {"-25", -25, "-25"},
        {"2.5 1", 2, "1"},
        {"'7'x", 7, "x"},
        {"Ann 3", kept, "3"},
        {" 3 525", kept, "3 525"},
        {"", kept, ""},
        {"40000 1", kept, "1"},
        {"'7", kept, "'7"},
        {"''1", kept, "1"},
    };
    CheckFields(std::begin(cases), std::end(cases), kept);
}

TEST(NextField, ConvertsScoreFieldsToThirtyTwoBits)
{
    constexpr std::int32_t kept = 11;
    const FieldCase<std::int32_t> cases[] = {
        {"525", 525, "525"},
        {"40000", 40000, "40000"},
        {"-25", -25, "-25"},
        {"2147483647", 2147483647, "2147483647"},
        {"2147483648", kept, "2147483648"},
        {"x", kept, "x"},
    };
    CheckFields(std::begin(cases), std::end(cases), kept);
}

} // namespace
