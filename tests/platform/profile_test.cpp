/*
 * Exercises an INI reader and writer at two levels: functions that work on text in memory, and
 * functions that work on a file on disk. The in-memory reader sets the standard for the file
 * reader, since both must find the same value in the same text, whatever size of piece the file is
 * read in. In the same way, single writes set the standard for the batch write. Helpers move raw
 * bytes to and from disk, so line ends, NUL bytes and a byte-order mark are compared exactly. Each
 * test that needs a file makes its own temporary folder, so the tests share no state.
 */
#include "platform/files.h"
#include "platform/profile.h"

#include "tests/support/fakes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::FindProfileValue;
using platform::ProfileSetting;
using platform::ReadProfileString;
using platform::SetProfileValue;
using platform::WriteProfileString;

// A file that cannot be opened gives an empty string, just as an empty file does. A test that must
// tell the two apart has to check the result of the write first.
std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The length comes from the view, so NUL bytes are written too. Truncating drops what a longer
// earlier case left behind, and the stream closes on return, so the next read sees the complete
// bytes.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An empty expected string covers both an entry that is missing and one whose value is empty,
// because the reader returns the same for both. The two strings are std::string so that a row can
// hold a NUL byte.
struct FindCase {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    std::string expected;
};

// Files a hand may have edited, and what a read of one entry finds in each.
std::vector<FindCase> HandEditedFiles()
{
    // Each line end is recognised on its own, whether CR LF, LF or a lone CR, so one text may mix
    // them. The first matching key wins, but a section that lacks the key does not end the search:
    // with enemy=1 under [options] and sound=2 under a later [Options], asking for sound gives 2.
    // The row with a NUL passes its length, 5 + 5 + 2 = 12 bytes, because a plain literal would
    // end at the NUL.
    return {
        {"plain", "[options]\r\nsound=1\r\n", "options", "sound", "1"},
        {"names in capitals", "[OPTIONS]\r\nSOUND=1\r\n", "options", "sound", "1"},
        {"asked in capitals", "[Level]\r\nlevel=7\r\n", "LEVEL", "Level", "7"},
        {"LF line ends", "[options]\nenemy=0\nsound=1\n", "options", "sound", "1"},
        {"no final line end", "[options]\r\nsound=1", "options", "sound", "1"},
        {"CR at the end", "[options]\r\nsound=1\r", "options", "sound", "1"},
        {"lone CR line ends", "[options]\renemy=0\rsound=1\r[Level]\rlevel=3\r", "options", "sound", "1"},
        {"lone CR ends the section", "[options]\r[Level]\rsound=1\r", "options", "sound", ""},
        {"mixed line ends", "[other]\nsound=2\r\n[options]\renemy=0\r\nsound=1\n", "options", "sound", "1"},
        {"blanks around everything", "  [ options ]  \r\n   sound   =   1   \r\n", "options", "sound", "1"},
        {"tabs", "[options]\r\n\tsound\t=\t1\t\r\n", "options", "sound", "1"},
        {"blank lines", "\r\n[options]\r\n\r\n\r\nsound=1\r\n\r\n", "options", "sound", "1"},
        {"blanks inside a value stay", "[s]\r\nk= a  b \r\n", "s", "k", "a  b"},
        {"an equals sign in the value", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"},
        {"double quotes", "[s]\r\nk=\"  a \"\r\n", "s", "k", "  a "},
        {"single quotes", "[s]\r\nk='x'\r\n", "s", "k", "x"},
        {"quotes that do not pair", "[s]\r\nk=\"x'\r\n", "s", "k", "\"x'"},
        {"a lone quote", "[s]\r\nk=\"\r\n", "s", "k", "\""},
        {"empty value", "[options]\r\nsound=\r\n", "options", "sound", ""},
        {"missing section", "[other]\r\nsound=1\r\n", "options", "sound", ""},
        {"missing key", "[options]\r\nenemy=1\r\n", "options", "sound", ""},
        {"key of the next section", "[options]\r\n[Level]\r\nsound=1\r\n", "options", "sound", ""},
        {"before any section", "sound=1\r\n[options]\r\n", "options", "sound", ""},
        {"commented out", "[options]\r\n;sound=1\r\n", "options", "sound", ""},
        {"comment lines around", "; settings\r\n[options]\r\n  ; note\r\nsound=1\r\n", "options", "sound", "1"},
        {"text after the bracket", "[options] ; ours\r\nsound=1\r\n", "options", "sound", "1"},
        {"no closing bracket", "[options\r\nsound=1\r\n", "options", "sound", ""},
        {"first of two keys", "[options]\r\nsound=1\r\nSound=2\r\n", "options", "sound", "1"},
        {"key in a repeated section", "[options]\r\nenemy=1\r\n[Options]\r\nsound=2\r\n", "options", "sound", "2"},
        {"byte-order mark", "\xEF\xBB\xBF[options]\r\nsound=1\r\n", "options", "sound", "1"},
        {"empty key ignored", "[s]\r\n=1\r\nk=2\r\n", "s", "k", "2"},
        {"NUL inside a value", std::string("[s]\r\nk=a\0b\r\n", 12), "s", "k", std::string("a\0b", 3)},
        {"empty file", "", "options", "sound", ""},
    };
}

TEST(FindProfileValue, ReadsTheFormatsAHandEditedFileMayHave)
{
    for (const FindCase& c : HandEditedFiles())
        EXPECT_EQ(FindProfileValue(c.text, c.section, c.key), c.expected) << c.what;
}

// Piece sizes that split lines everywhere, down to the least a piece holds,
// and the one the game reads with.
constexpr std::size_t kPieceSizes[] = {platform::kLeastPiece, 17, 23, 64, platform::kLinePiece};

// The fourth argument limits the length of the value. With npos nothing is cut, so the results
// expected of the in-memory reader hold here unchanged. One written file serves all piece sizes of
// a case.
TEST(ReadProfileString, ReadsAFileInPiecesOfAnySizeAsItWouldReadItWhole)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = folder.path() / "test.ini";
    for (const FindCase& c : HandEditedFiles()) {
        WriteBytes(file, c.text);
        for (const std::size_t piece : kPieceSizes) {
            EXPECT_EQ(ReadProfileString(c.section, c.key, file, std::string::npos, piece), c.expected)
                << c.what << ", pieces of " << piece;
        }
    }
}

TEST(ReadProfileString, ALineOfAnyLengthIsReadByTheSameRules)
{
    // Longer than a piece of the game's reader, so each of these lines comes
    // in several pieces, whichever size is used.
    const std::string blanks(platform::kLinePiece + 5, ' ');
    // The runs go past kLinePiece by different amounts, so the end of each falls at its own offset
    // within a piece.
    const std::string tabs(platform::kLinePiece + 3, '\t');
    const std::string longText(platform::kLinePiece + 7, 'x');
    const std::string nul(platform::kLinePiece + 1, '\0');
    struct Case {
        const char* what;
        std::string text;
        std::string expected; // the first 254 bytes of the value
    };
    // Built by joining views: GCC 12 warns falsely (-Wrestrict) on a literal
    // added in front of a temporary string.
    const auto cat = [](std::initializer_list<std::string_view> parts) {
        // The std::string parts turn into views that carry their length, so the NUL bytes in them
        // survive the joining.
        std::string text;
        for (const std::string_view part : parts)
            text.append(part);
        return text;
    };
    // Quotes and outer blanks are dealt with before the cut to 254 bytes. A properly quoted long
    // value therefore gives 254 x, while an opening quote without a partner belongs to the value
    // and leaves room for 253 x. Blanks followed by a later b are inside the value, so they count
    // as well: one a and 253 blanks. A reader working in pieces can settle neither question until
    // it has seen the end of the line.
    const Case cases[] = {
        {"blanks around key and value", cat({"[options]\r\n", blanks, "sound", blanks, "=", tabs, "1", blanks, "\r\n"}),
            "1"},
        {"blanks inside the section line", cat({"[", blanks, "OPTIONS", tabs, "]", longText, "\r\nsound=1"}), "1"},
        {"a long value", cat({"[options]\r\nsound=", longText, "\r\n"}), longText.substr(0, 254)},
        {"a long quoted value", cat({"[options]\r\nsound=\"", longText, "\"", blanks, "\r\n"}), longText.substr(0, 254)},
        {"a long value that only starts with a quote", cat({"[options]\r\nsound=\"", longText, "\r\n"}),
            cat({"\"", longText.substr(0, 253)})},
        {"a long value with blanks inside", cat({"[options]\r\nsound=a", blanks, "b\r\n"}), cat({"a", blanks.substr(0, 253)})},
        {"an empty value before many blanks", cat({"[options]\r\nsound=", blanks, "\r\nsound=2\r\n"}), ""},
        {"a long section name matches no shorter one", cat({"[options", longText, "]\r\nsound=2\r\n[options]\r\nsound=1"}),
            "1"},
        {"a long section name ends the section before it", cat({"[options]\r\n[", longText, "]\r\nsound=2\r\n"}), ""},
        {"a long key matches no shorter one", cat({"[options]\r\nsound", longText, "=2\r\nsound=1\r\n"}), "1"},
        {"blanks inside a key are part of it", cat({"[options]\r\nsound", blanks, "x=2\r\nsound=1\r\n"}), "1"},
        {"a long comment", cat({"[options]\r\n;", longText, "sound=2\r\nsound=1\r\n"}), "1"},
        {"a long line without a closing bracket", cat({"[options", longText, "\r\nsound=1\r\n"}), ""},
        {"a long line with no key", cat({"[options]\r\n=", longText, "\r\nsound=1\r\n"}), "1"},
        {"a long line of NUL bytes", cat({nul, "\r\n[options]\r\nsound=1\r\n"}), "1"},
        {"a long line of NUL bytes last", cat({"[options]\r\nsound=1\r\n", nul}), "1"},
        {"a byte-order mark before a long line", cat({"\xEF\xBB\xBF[options]", blanks, "\nsound=1"}), "1"},
        {"only a long line", nul, ""},
    };
    testing_support::TempFolder folder;
    const std::filesystem::path file = folder.path() / "test.ini";
    for (const Case& c : cases) {
        WriteBytes(file, c.text);
        // Checks the expected value against the in-memory reader before any file is read. That
        // reader takes no limit here, so its result is cut to 254 bytes to match the limit passed
        // below.
        ASSERT_EQ(FindProfileValue(c.text, "options", "sound").substr(0, 254), c.expected) << c.what;
        for (const std::size_t piece : kPieceSizes) {
            EXPECT_TRUE(ReadProfileString("options", "sound", file, 254, piece) == c.expected)
                << c.what << ", pieces of " << piece;
        }
    }
}

// What the options dialog's Ok writes.
const ProfileSetting kGameSettings[] = {
    {"options", "sound", "1"},
    {"options", "enemy", "0"},
    {"options", "player", "1"},
    {"Level", "level", "7"},
};

// Every starting text is paired with every list of settings. The starting texts vary in line ends,
// in spelling, in repeated sections and in whether the last line is ended, since each of these
// decides where a new entry goes.
TEST(WriteProfileStrings, GivesByteForByteWhatOneWriteAfterAnotherWould)
{
    const std::string files[] = {
        "",
        "[options]\r\nsound=0\r\nenemy=1\r\nplayer=0\r\n[Level]\r\nlevel=3\r\n",
        "[Level]\r\nlevel=3\r\n",
        "[options]\r\nsound=0\r\n",
        "[options]\r\nplayer=0",
        "[LEVEL]\nLEVEL = 2 \n[Options]\nEnemy=1\n",
        "[options]\rsound=1\r[x]\r",
        "; mine\r\n[x]\r\ny=1\r",
        "[x]\ny=1",
        "\xEF\xBB\xBF[options]\r\n\r\n[Level]\r\n",
        "sound=1\r\n[other]\r\nk=v\r\n[options]\r\n; note\r\n[options]\r\nenemy=1\r\n",
        "[options]\r\nsound=\"a b\" \r\n[options]\r\nplayer=1\r\n",
    };
    // Besides the game's four: one key written twice, in two spellings, and a
    // refused one among them.
    const ProfileSetting others[] = {
        {"s", "k", "1"},
        {"S", "K", " 2 "},
        {"s", "bad", "a\nb"},
        {"t", "k", "3"},
        {"s", "j", "4"},
    };
    const std::span<const ProfileSetting> lists[] = {kGameSettings, others};
    testing_support::TempFolder folder;
    const std::filesystem::path batch = folder.path() / "batch.ini";
    const std::filesystem::path oneByOne = folder.path() / "one-by-one.ini";
    for (const std::string& before : files) {
        for (const std::span<const ProfileSetting> settings : lists) {
            WriteBytes(batch, before);
            WriteBytes(oneByOne, before);
            bool allWritten = true;
            // The write stands before the && so that a refused setting does not keep the later
            // ones from being written. In the second list the value with a line feed is refused,
            // which makes the overall result false, yet the other four still go in. From an empty
            // file that gives [s] with k=" 2 " and j=4, then [t] with k=3. The batch has to return
            // false and still write the same.
            for (const ProfileSetting& s : settings)
                allWritten = WriteProfileString(s.section, s.key, s.value, oneByOne) && allWritten;

            EXPECT_EQ(platform::WriteProfileStrings(settings, batch), allWritten) << before;
            EXPECT_EQ(ReadBytes(batch), ReadBytes(oneByOne)) << before;
        }
    }
}

// The expected string is the whole text after the write, so a change to any other line shows up as
// well.
struct SetCase {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
};

TEST(SetProfileValue, ChangesOnlyTheEntryItWrites)
{
    // New lines take the line end the text already uses, or CR LF if it shows none. A CR as the
    // very last byte does not settle the style: "; note\r" is completed to CR LF before the new
    // section, while "[x]\ry=1" continues with lone CRs. A new key goes into the first section of
    // that name, after its last entry and ahead of any blank line that follows, or right below the
    // header if there are no entries.
    const SetCase cases[] = {
        {"new file", "", "options", "sound", "1", "[options]\r\nsound=1\r\n"},
        {"replaces a value", "[options]\r\nsound=0\r\nenemy=1\r\n", "options", "sound", "1",
            "[options]\r\nsound=1\r\nenemy=1\r\n"},
        {"keeps the key's spelling and the blanks around the value", "[Options]\r\n  Sound  =  0  \r\n", "options",
            "sound", "1", "[Options]\r\n  Sound  =  1  \r\n"},
        {"replaces an empty value", "[options]\r\nsound =\r\nenemy=1\r\n", "options", "sound", "1",
            "[options]\r\nsound =1\r\nenemy=1\r\n"},
        {"replaces a quoted value", "[s]\r\nk=\"a b\" \r\n", "s", "k", "c", "[s]\r\nk=c \r\n"},
        {"replaces an empty value before blanks", "[s]\r\nk=  \r\n", "s", "k", "1", "[s]\r\nk=1  \r\n"},
        {"keeps lone CR line ends", "[options]\rsound=0\renemy=1\r", "options", "sound", "1",
            "[options]\rsound=1\renemy=1\r"},
        {"new key in the file's lone CR style", "[options]\rsound=1\r[x]\r", "options", "enemy", "0",
            "[options]\rsound=1\renemy=0\r[x]\r"},
        {"new section in the file's lone CR style", "[x]\ry=1", "options", "sound", "1",
            "[x]\ry=1\r[options]\rsound=1\r"},
        {"keeps LF line ends", "[options]\nsound=0\n", "options", "sound", "1", "[options]\nsound=1\n"},
        {"last line without line end", "[options]\r\nsound=0", "options", "sound", "1", "[options]\r\nsound=1"},
        {"only the first of two keys", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "3", "[s]\r\nk=3\r\nk=2\r\n"},
        {"new key after the section's last entry", "[options]\r\nsound=1\r\n\r\n[Level]\r\nlevel=3\r\n", "options",
            "enemy", "0", "[options]\r\nsound=1\r\nenemy=0\r\n\r\n[Level]\r\nlevel=3\r\n"},
        {"new key in a section without entries", "[options]\r\n; later\r\n[Level]\r\n", "options", "enemy", "0",
            "[options]\r\nenemy=0\r\n; later\r\n[Level]\r\n"},
        {"new key after a header without line end", "[options]", "options", "sound", "1",
            "[options]\r\nsound=1\r\n"},
        {"new key after an entry without line end", "[options]\nsound=1", "options", "enemy", "0",
            "[options]\nsound=1\nenemy=0\n"},
        {"new key into the first of two sections", "[s]\r\na=1\r\n[S]\r\nb=2\r\n", "s", "c", "3",
            "[s]\r\na=1\r\nc=3\r\n[S]\r\nb=2\r\n"},
        {"new section at the end", "[x]\r\ny=1\r\n", "options", "sound", "1",
            "[x]\r\ny=1\r\n[options]\r\nsound=1\r\n"},
        {"new section in the file's LF style", "[x]\ny=1\n", "options", "sound", "1",
            "[x]\ny=1\n[options]\nsound=1\n"},
        {"new section after a line without line end", "; note", "options", "sound", "1",
            "; note\r\n[options]\r\nsound=1\r\n"},
        {"new section after a final CR", "; note\r", "options", "sound", "1", "; note\r\n[options]\r\nsound=1\r\n"},
        {"names matched without regard to case", "[LEVEL]\r\nLEVEL=3\r\n", "Level", "level", "5",
            "[LEVEL]\r\nLEVEL=5\r\n"},
        {"value with outer blanks gets quotes", "", "s", "k", " a ", "[s]\r\nk=\" a \"\r\n"},
        {"quoted value gets more quotes", "", "s", "k", "\"x\"", "[s]\r\nk=\"\"x\"\"\r\n"},
        {"lone quote needs none", "", "s", "k", "\"", "[s]\r\nk=\"\r\n"},
        {"empty value", "", "s", "k", "", "[s]\r\nk=\r\n"},
    };
    for (const SetCase& c : cases) {
        const std::optional<std::string> result = SetProfileValue(c.text, c.section, c.key, c.value);
        // Must stop the test on failure, because the lines below dereference the optional.
        ASSERT_TRUE(result.has_value()) << c.what;
        EXPECT_EQ(*result, c.expected) << c.what;
        // What was written has to read back unchanged. The reader strips one matching pair of
        // quotes, so the writer adds a pair where the value has outer blanks or is itself quoted:
        // "x" is stored with two pairs and comes back with one.
        EXPECT_EQ(FindProfileValue(*result, c.section, c.key), c.value) << c.what;
    }
}

TEST(SetProfileValue, RefusesWhatWouldBreakTheFormat)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each row would read back as something else if it were written. A line end in a value would
    // start a new line, even a new section; the key a=b with value 1 would be read as key a with
    // value b=1; ;k would become a comment; and outer blanks around a name would be trimmed away.
    const Case refused[] = {
        {"s", "k", "a\nb"},
        {"s", "k", "a\rb"},
        {"s", "k", "a\r\n[x]"},
        {"", "k", "1"},
        {" s", "k", "1"},
        {"s\t", "k", "1"},
        {"s]x", "k", "1"},
        {"s\nx", "k", "1"},
        {"s", "", "1"},
        {"s", "a=b", "1"},
        {"s", "[k", "1"},
        {"s", ";k", "1"},
        {"s", " k", "1"},
        {"s", "k ", "1"},
        {"s", "k\x01", "1"},
        {"s", "k\x7F", "1"},
    };
    for (const Case& c : refused) {
        // The text already holds k in [s], so the first three rows would find their entry and are
        // refused for the value alone.
        EXPECT_FALSE(SetProfileValue("[s]\r\nk=0\r\n", c.section, c.key, c.value).has_value())
            << "section \"" << c.section << "\" key \"" << c.key << "\"";
    }
}

TEST(ProfileFile, MissingFileReadsEmptyAndIsCreatedByTheFirstWrite)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = folder.path() / "test.ini";

    EXPECT_EQ(ReadProfileString("options", "sound", file), "");
    ASSERT_TRUE(WriteProfileString("options", "sound", "1", file));
    EXPECT_EQ(ReadBytes(file), "[options]\r\nsound=1\r\n");
    EXPECT_EQ(ReadProfileString("Options", "Sound", file), "1");
}

TEST(ProfileFile, WriteKeepsForeignBytesAndLeavesNoTemporaryFile)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = folder.path() / "test.ini";
    WriteBytes(file, "; mine\n[other]\r\nx = 1\r\n");

    ASSERT_TRUE(WriteProfileString("other", "x", "2", file));
    EXPECT_EQ(ReadBytes(file), "; mine\n[other]\r\nx = 2\r\n");
    // Counts the entries in the folder. One means that only test.ini is there, so anything a write
    // put beside it has been renamed or removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// A failed read must not be taken for a missing or empty file, or the write would put a new file
// where the old contents were. A directory of that name cannot be read as a file even by root,
// whom permission bits would not stop.
TEST(ProfileFile, AFileThatCannotBeReadIsNeitherReadNorOverwritten)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = folder.path() / "test.ini";
    std::filesystem::create_directory(file);
    std::filesystem::create_directory(file / "inside");

    EXPECT_EQ(ReadProfileString("options", "sound", file), "");
    EXPECT_FALSE(WriteProfileString("options", "sound", "1", file));
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
}

TEST(ProfileFile, RefusedWriteLeavesTheFileAsItWas)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = folder.path() / "test.ini";
    WriteBytes(file, "[s]\r\nk=0\r\n");

    EXPECT_FALSE(WriteProfileString("s", "k", "1\r\n[evil]", file));
    EXPECT_EQ(ReadBytes(file), "[s]\r\nk=0\r\n");
}

// The sanitizers keep an allocator of their own, which ends the program
// where the standard one would report that memory ran out.
#if !defined(__SANITIZE_ADDRESS__)
TEST(ProfileFile, AFileBiggerThanTheMemoryThereIsFailsItsWriteAndStaysAsItWas)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = folder.path() / "test.ini";
    // 4 times 2^30 is 4294967296 bytes. The shift is done in off_t because the result does not fit
    // a 32-bit int.
    constexpr off_t kSize = off_t {4} << 30;
    {
        // Sparse: no disk is used, but a whole read needs 4 GiB of memory.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, kSize), 0);
        ::close(fd);
    }

    // The memory limit is set in a child process, so this one keeps its own memory. The child
    // reports by exit status: 0 if both calls failed as expected, 1 if not, 2 if the limit could
    // not be set. It leaves through _exit, which skips the destructors and exit handlers it
    // inherited.
    const pid_t child = ::fork();
    if (child == 0) {
        // Room for what this process has mapped already and 1 GiB more.
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        // The first number in statm is the mapped size in pages. With 5000 pages of 4096 bytes the
        // limit is 20480000 + 1073741824 = 1094221824 bytes, enough for ordinary work but far
        // below the 4 GiB a whole read needs.
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t {1} << 30);
        const rlimit space {limit, limit};
        if (::setrlimit(RLIMIT_AS, &space) != 0)
            ::_exit(2);
        std::string bytes;
        // The string must also be empty, so that no partial contents can be mistaken for the file.
        const bool readFailed = platform::ReadFileStart(file, bytes) == platform::FileRead::Failed && bytes.empty();
        const bool writeFailed = !WriteProfileString("options", "sound", "1", file);
        ::_exit(readFailed && writeFailed ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An allocation failure that nobody catches would abort the child, and that shows here as an
    // end by signal instead of an exit.
    EXPECT_TRUE(WIFEXITED(status)) << "the program ended with signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the read or the write did not fail";
    EXPECT_EQ(std::filesystem::file_size(file), static_cast<std::uintmax_t>(kSize));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}
#endif

TEST(WriteFileAtomically, ReplacesTheWholeFile)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = folder.path() / "data";
    // Longer than the new contents, so a tail left over from an overwrite in place would show.
    WriteBytes(file, "old contents that are longer");

    ASSERT_TRUE(platform::WriteFileAtomically(file, std::string("new\0", 4)));
    EXPECT_EQ(ReadBytes(file), std::string("new\0", 4));
}

TEST(WriteFileAtomically, FailsWhereNoFileCanBe)
{
    testing_support::TempFolder folder;
    const std::filesystem::path regular = folder.path() / "regular";
    WriteBytes(regular, "x");
    const std::filesystem::path aFolder = folder.path() / "folder";
    std::filesystem::create_directory(aFolder);

    // Three ways a target can be impossible: its parent is a regular file, its parent does not
    // exist, or it is itself a directory. The checks after these calls make sure that the failed
    // attempts left the existing file and folder alone.
    EXPECT_FALSE(platform::WriteFileAtomically(regular / "data", "y"));
    EXPECT_FALSE(platform::WriteFileAtomically(folder.path() / "missing" / "data", "y"));
    EXPECT_FALSE(platform::WriteFileAtomically(aFolder, "y"));
    EXPECT_EQ(ReadBytes(regular), "x");
    EXPECT_TRUE(std::filesystem::is_directory(aFolder));
}

} // namespace
