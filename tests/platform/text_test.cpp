#include "platform/text.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IsUtf8, TakesOnlyStrictUtf8)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII", "Ann 4 700", true},
        {"two-byte letter", "Jos\xC3\xA9", true},
        {"four-byte character", "\xF0\x9F\x9A\x80", true},
        {"byte order mark", "\xEF\xBB\xBFx", true},
        {"NUL", std::string(3, '\0'), true},
        {"Windows-1252 letter", "Jos\xE9", false},
        {"cut short at the end", "Jos\xC3", false},
        {"lone continuation byte", "\x80", false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"valid, then one bad byte", "Zo\xC3\xAB\xFF", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsUtf8(c.bytes), c.utf8) << c.what;
}

TEST(TextAsUtf8, KeepsUtf8AndReadsAnythingElseAsWindows1252)
{
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"Ann", "Ann"},
        {"Jos\xC3\xA9", "Jos\xC3\xA9"},
        {"Jos\xE9", "Jos\xC3\xA9"},
        {"\x80uro \x85", "\xE2\x82\xAC" "uro \xE2\x80\xA6"},
        // One bad byte makes all of it Windows-1252, the valid pairs too.
        {"Zo\xC3\xAB \xE9", "Zo\xC3\x83\xC2\xAB \xC3\xA9"},
        {"\xE2\x80\xA8\xFF", "\xC3\xA2\xE2\x82\xAC\xC2\xA8\xC3\xBF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::TextAsUtf8(c.bytes), c.utf8) << c.bytes;
}

// Every byte on its own against the code page as ICU knows it, except the
// five that Windows-1252 leaves undefined: ICU reads those as C1 controls,
// which show as nothing or as a box; here they stand for no character.
TEST(TextAsUtf8, EveryByteIsItsWindows1252Character)
{
    QStringDecoder windows1252("windows-1252");
    ASSERT_TRUE(windows1252.isValid()) << "this Qt has no ICU code pages to compare against";
    for (int value = 0; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        const bool undefined = value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
        const std::string expected
            = undefined ? std::string("\xEF\xBF\xBD") : QString(windows1252(QByteArray(byte.data(), 1))).toStdString();
        EXPECT_EQ(platform::TextAsUtf8(byte), expected) << "byte " << value;
    }
}

} // namespace
