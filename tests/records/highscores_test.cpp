/*
 * Checks the table of ten high scores on its way between memory, the file and the screen.
 * TopScoresText turns a table into the file's bytes, and ReadTopScores brings them back through a
 * TopScoresReader that takes pieces of any size. AddHighScore joins the steps at a game's end: it
 * finds the place, asks for the name, changes the table in the game state and writes the file. The
 * tests compare tables as tuples and start reads from a table of recognisable entries, so that an
 * entry the read should have left alone shows up. Files live in a temporary folder made afresh for
 * each test or case.
 */
#include "records/highscores.h"

#include "platform/files.h"
#include "tests/records/testfiles.h"
#include "tests/support/fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// "P3" and the like. Built by append: GCC 12 warns falsely (-Wrestrict) on a
// literal added in front of a temporary string.
std::string Numbered(const char* prefix, int i)
{
    return std::string(prefix).append(std::to_string(i));
}

using records::AddHighScore;
using records::AddResult;
using records::HighScoreTable;
using records::ReadStatus;
using records::ReadTopScores;
using records::TopScoresPath;
using records::TopScoresText;
using records_testing::ReadBytes;
using records_testing::WriteBytes;

// Name, level, score: the order of the file, easy to read in a failure.
using Row = std::tuple<std::string, int, int>;

Row AsRow(const game::HighScoreEntry& entry)
{
    return {entry.Name, entry.Level, entry.Score};
}

game::HighScoreEntry Entry(const std::string& name, std::int16_t level, std::int32_t score)
{
    game::HighScoreEntry entry;
    entry.Name = name;
    entry.Level = level;
    entry.Score = score;
    return entry;
}

// Gives all ten entries the same value. Tests then overwrite the few they care about, or let a
// read do so and look at which entries still hold it.
HighScoreTable Filled(const game::HighScoreEntry& entry)
{
    HighScoreTable table;
    table.fill(entry);
    return table;
}

std::vector<Row> Rows(const HighScoreTable& table)
{
    std::vector<Row> rows;
    for (const game::HighScoreEntry& entry : table)
        rows.push_back(AsRow(entry));
    return rows;
}

std::string Repeat(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

// Ten lines in all: three players and seven empty places. Names have no blank of their own here;
// the one after them separates the fields.
const std::string kAnnCyBobFile
    = "Ann 4 700\r\nCy 3 525\r\nBob 2 350\r\n" + Repeat("None 0 0\r\n", 7);

// The table as an earlier read left it, before Cy's game ends.
HighScoreTable AnnAndBobTable()
{
    // The names end in a blank because the reader keeps the blank that ends the name field: the
    // line "Ann 4 700" is held as "Ann ".
    HighScoreTable table = Filled(Entry("None ", 0, 0));
    table[0] = Entry("Ann ", 4, 700);
    table[1] = Entry("Bob ", 2, 350);
    return table;
}

TEST(TopScoresPath, IsTheDatFileInTheProgramsFolder)
{
    EXPECT_EQ(TopScoresPath("/opt/morvella"), std::filesystem::path("/opt/morvella/TopScores.dat"));
}

TEST(TopScoresText, WritesTenLinesOfNameLevelAndScore)
{
    HighScoreTable table = AnnAndBobTable();
    // "Cy" has no blank at its end while "Ann " and "Bob " do, yet each line gets exactly one. A
    // name just typed and one read from the file are therefore written alike.
    table[1] = Entry("Cy", 3, 525);
    table[2] = Entry("Bob ", 2, 350);
    EXPECT_EQ(TopScoresText(table), kAnnCyBobFile);

    table[9] = Entry("Neg", -1, -25);
    // The tenth line "None 0 0" and its line end take ten bytes, so the size less 10 is where that
    // line starts. From there to the end stands the new, longer line.
    EXPECT_EQ(TopScoresText(table).substr(kAnnCyBobFile.size() - 10), "Neg -1 -25\r\n");
}

TEST(TopScoresText, ClearedFileIsTenNoneLines)
{
    EXPECT_EQ(records::ClearedTopScoresText(), Repeat("None 0 0\r\n", 10));
    // Empty names and zeros give the same bytes, since the writer puts "None" for an empty name.
    EXPECT_EQ(records::ClearedTopScoresText(), TopScoresText(Filled(Entry("", 0, 0))));
}

// Each name is checked twice: as the file gets it, and as the table holds it after ApplyNoneRule.
// That rule replaces just the names that come out blank; another name stays in memory as it was,
// even where its written form differs. "Jo Ann" keeps its plain blank in the table and gets a
// no-break space in the file.
TEST(TopScoresText, WritesNamesTheWayTheFormatNeeds)
{
    struct Case {
        std::string name;
        std::string written;
        bool becomesNone;
    };
    // Many literals are broken after a hex escape because the escape would otherwise swallow a
    // following letter or digit that is itself a hex digit, such as the A of "Ann" after \xA0.
    const Case cases[] = {
        {"", "None", true},
        {" ", "None", true},
        {"  ", "None", true},
        {"Cy ", "Cy", false},
        {"Cy  ", "Cy", false},
        {"Jo Ann \t ", "Jo\xC2\xA0" "Ann", false},
        {"None ", "None", false},
        // Written so that they read back whole: an inner blank as a no-break
        // space, a leading apostrophe as a typographic one.
        {"Jo Ann", "Jo\xC2\xA0" "Ann", false},
        {" Cy", "\xC2\xA0" "Cy", false},
        {"'Ace", "\xE2\x80\x99" "Ace", false},
        {"O'Neil Jr ", "O'Neil\xC2\xA0" "Jr", false},
        {"Zo\xC3\xAB", "Zo\xC3\xAB", false},
        // A line break or other control character must not start a line.
        {"Cy\r\nEve 9 99999", "Cy\xC2\xA0\xC2\xA0" "Eve\xC2\xA0" "9\xC2\xA0" "99999", false},
        {"a\tb\x7F", "a\xC2\xA0" "b", false},
        {"\n", "None", true},
        {std::string(1, '\0'), "None", true},
        {"a\fb\vc", "a\xC2\xA0" "b\xC2\xA0" "c", false},
        // Line and paragraph separators and bidirectional controls are blanks
        // too, so no name hides or reverses itself in its row.
        {"WW\u2028WW", "WW\xC2\xA0" "WW", false},
        {"\u202ERLO-attack", "\xC2\xA0" "RLO-attack", false},
        {"Cy\u2029", "Cy", false},
        {"\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069", "None", true},
        // Their neighbours are characters like any other.
        {"a\u2027b\u202Fc\u2065d\u206Ae\u2030", "a\u2027b\u202Fc\u2065d\u206Ae\u2030", false},
        // A Windows-1252 name keeps its bytes, which are no separators even
        // where they look like one in UTF-8...
        {"Jos\xE9", "Jos\xE9", false},
        {"Jos\xE9 ", "Jos\xE9", false},
        {"\xE9\xE2\x80\xA8", "\xE9\xE2\x80\xA8", false},
        {"\xE9\t", "\xE9", false},
        // ...unless it needs a no-break space or a typographic apostrophe:
        // then all of it is written as UTF-8, since their bytes could join
        // its own ("\xC2" and a no-break space would make one character).
        {"Jos\xE9 Ann", "Jos\xC3\xA9\xC2\xA0" "Ann", false},
        {"\xC2 x", "\xC3\x82\xC2\xA0" "x", false},
        {"'Jos\xE9", "\xE2\x80\x99" "Jos\xC3\xA9", false},
    };
    for (const Case& c : cases) {
        HighScoreTable table = Filled(Entry("x", 0, 0));
        table[0] = Entry(c.name, 3, 525);
        // The text is taken before ApplyNoneRule runs below, which shows that the writer gives
        // "None" for blank names without that call.
        const std::string text = TopScoresText(table);
        EXPECT_EQ(text.substr(0, text.find("\r\n")), c.written + " 3 525") << "name \"" << c.name << "\"";
        // A CR or LF that slipped through from a name would raise one of these counts above ten,
        // and the reader would see an extra line.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10) << "name \"" << c.name << "\"";
        EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 10) << "name \"" << c.name << "\"";

        records::ApplyNoneRule(table);
        EXPECT_EQ(table[0].Name, c.becomesNone ? std::string("None") : c.name) << "name \"" << c.name << "\"";
    }
}

struct ReadCase {
    const char* what;
    std::string file;
    std::vector<Row> firstEntries; // the entries after them keep what they held
};

// None of the read cases holds these values, so an entry that still shows them was not touched by
// the read.
const game::HighScoreEntry kHeld = Entry("held", 99, 9999);

// googletest finds this function by its name and the type of its argument. Without it a failure
// would print the raw bytes of the struct instead of the case's description.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.what;
}

class ReadTopScoresTest : public testing::TestWithParam<ReadCase> {
};

// Reads each case by two routes that must agree: from a file through ReadTopScores, and from
// memory through a TopScoresReader fed by hand. The table may not depend on where the pieces
// split.
TEST_P(ReadTopScoresTest, ReadsLinesIntoTheTable)
{
    const ReadCase& c = GetParam();
    testing_support::TempFolder folder;
    const std::filesystem::path file = TopScoresPath(folder.path());
    WriteBytes(file, c.file);
    std::vector<Row> expected = c.firstEntries;
    // Fills up to ten rows with the held entry, so a case lists just the rows its lines produce.
    // For the empty file that leaves ten untouched rows.
    expected.resize(10, AsRow(kHeld));

    // The file's own pieces, whole lines where they fit, and the smallest.
    for (const std::size_t piece : {platform::kLinePiece, platform::kLeastPiece}) {
        HighScoreTable table = Filled(kHeld);
        const records::ReadResult result = ReadTopScores(table, file, piece);
        ASSERT_TRUE(result.ok()) << result.description;
        EXPECT_TRUE(result.description.empty());
        EXPECT_EQ(Rows(table), expected) << "pieces of " << piece;
    }
    // Bytes split anywhere, a CR LF and a field too.
    for (std::size_t piece = 1; piece <= 7; ++piece) {
        // Each piece size gets a new table and a new reader, since a reader carries unfinished
        // lines and the last values from one feed to the next.
        HighScoreTable table = Filled(kHeld);
        records::TopScoresReader reader(table);
        for (std::size_t at = 0; at < c.file.size(); at += piece)
            reader.feed(std::string_view(c.file).substr(at, piece));
        // Needed for a file without a final line end: "Ann 4 700" is entered only now. In the case
        // of twelve lines the reader has been fed past its tenth line by this point, and neither
        // that nor this call may change a row.
        reader.end();
        EXPECT_EQ(Rows(table), expected) << "pieces of " << piece << " bytes";
    }
}

const std::vector<Row> kNoneRows(7, Row {"None ", 0, 0});

std::vector<Row> Concat(std::vector<Row> first, const std::vector<Row>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// What the table holds after TwelveLines: ten rows, since the lines for P11 and P12 have no place
// in it.
std::vector<Row> TwelveRows()
{
    std::vector<Row> rows;
    for (int i = 1; i <= 10; ++i)
        rows.push_back({Numbered("P", i) + " ", i, i * 10});
    return rows;
}

std::string TwelveLines()
{
    std::string text;
    for (int i = 1; i <= 12; ++i)
        text += Numbered("P", i) + " " + std::to_string(i) + " " + std::to_string(i * 10) + "\r\n";
    return text;
}

// A field ends at its first blank, so "Jo Ann 3 525" gives the name "Jo ", a level field "Ann"
// that is no number, and the score 3. A field that can't be used keeps the value of the line
// before, or empty and zero on the first line. The last field has no blank after it and is read
// again for what is still wanted: "Cy 3" gives level 3 and score 3. After a closing apostrophe the
// next field starts at once, so a blank there makes an empty level.
INSTANTIATE_TEST_SUITE_P(Lines, ReadTopScoresTest,
    testing::Values(
        ReadCase {"Ann, Cy and Bob", kAnnCyBobFile,
            Concat({{"Ann ", 4, 700}, {"Cy ", 3, 525}, {"Bob ", 2, 350}}, kNoneRows)},
        ReadCase {"name with a blank", "Jo Ann 3 525\r\n", {{"Jo ", 0, 3}}},
        ReadCase {"leading apostrophe", "'Ace 3 525\r\n", {{"", 0, 0}}},
        ReadCase {"apostrophe form", "'Jo Ann'3 525\r\n", {{"Jo Ann", 3, 525}}},
        ReadCase {"apostrophe form and a blank", "'Jo Ann' 3 525\r\n", {{"Jo Ann", 0, 3}}},
        ReadCase {"holding values carry over", "Ann 4 700\r\n'Ace 3 525\r\nBob x y\r\n",
            {{"Ann ", 4, 700}, {"Ann ", 4, 700}, {"Bob ", 4, 700}}},
        ReadCase {"two blanks between fields", "Cy  3 525\r\n", {{"Cy ", 0, 3}}},
        ReadCase {"two fields", "Cy 3\r\n", {{"Cy ", 3, 3}}},
        ReadCase {"empty line", "Ann 4 700\r\n\r\nBob 2 350\r\n", {{"Ann ", 4, 700}, {"", 4, 700}, {"Bob ", 2, 350}}},
        ReadCase {"twelve lines", TwelveLines(), TwelveRows()},
        ReadCase {"three lines", "A 1 10\r\nB 2 20\r\nC 3 30\r\n", {{"A ", 1, 10}, {"B ", 2, 20}, {"C ", 3, 30}}},
        ReadCase {"negative score", "Neg 1 -25\r\n", {{"Neg ", 1, -25}}},
        ReadCase {"out of range", "Big 40000 2147483648\r\n", {{"Big ", 0, 0}}},
        ReadCase {"LF line ends", "Ann 4 700\nBob 2 350\n", {{"Ann ", 4, 700}, {"Bob ", 2, 350}}},
        ReadCase {"lone CR line ends", "Ann 4 700\rBob 2 350\r", {{"Ann ", 4, 700}, {"Bob ", 2, 350}}},
        ReadCase {"no final line end", "Ann 4 700", {{"Ann ", 4, 700}}},
        ReadCase {"final empty line", "Ann 4 700\r\n\r\n", {{"Ann ", 4, 700}, {"", 4, 700}}},
        ReadCase {"only CR", "\r\r\r", {{"", 0, 0}, {"", 0, 0}, {"", 0, 0}}},
        ReadCase {"NUL bytes", std::string(100, '\0'), {{std::string(100, '\0'), 0, 0}}},
        ReadCase {"empty file", "", {}}),
    [](const testing::TestParamInfo<ReadCase>& info) {
        // googletest takes letters, digits and underscores in these names and wants them unique.
        // Two descriptions that differ just in punctuation would collide once it has become
        // underscores.
        std::string name;
        for (const char* c = info.param.what; *c != '\0'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(ReadTopScores, MissingFileChangesNothingAndSaysWhichFile)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = TopScoresPath(folder.path());
    HighScoreTable table = Filled(kHeld);

    const records::ReadResult result = ReadTopScores(table, file);

    EXPECT_EQ(result.status, ReadStatus::Missing);
    // The message must name the path, so that whoever reads it knows which file was looked for.
    EXPECT_NE(result.description.find(file.string()), std::string::npos) << result.description;
    EXPECT_EQ(Rows(table), Rows(Filled(kHeld)));
}

// Something does stand at the path, so the answer must be Unreadable and not Missing. The table
// stays as it was, just as for a missing file.
TEST(ReadTopScores, AFolderInPlaceOfTheFileIsUnreadable)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = TopScoresPath(folder.path());
    std::filesystem::create_directory(file);
    HighScoreTable table = Filled(kHeld);

    const records::ReadResult result = ReadTopScores(table, file);

    EXPECT_EQ(result.status, ReadStatus::Unreadable);
    EXPECT_NE(result.description.find(file.string()), std::string::npos) << result.description;
    EXPECT_EQ(Rows(table), Rows(Filled(kHeld)));
}

TEST(ReadTopScores, AHugeFileOfOneLineIsOneNameCutToWhatANameKeeps)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = TopScoresPath(folder.path());
    // 500 MB of NUL bytes without a single line end, taking no room on disk.
    const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // Lengthening an empty file this way leaves a hole that reads as NUL bytes, so the test needs
    // neither the disk space nor the time to write it.
    ASSERT_EQ(::ftruncate(fd, 500LL * 1000 * 1000), 0);
    ::close(fd);
    HighScoreTable table = Filled(kHeld);

    ASSERT_TRUE(ReadTopScores(table, file).ok());

    EXPECT_EQ(table[0].Name, std::string(records::kMaxNameBytes, '\0'));
    // Without a blank the whole line also serves as level and score. NUL bytes are no number, so
    // both keep the zeros a read starts from and not the held 99 and 9999.
    EXPECT_EQ(table[0].Level, 0);
    EXPECT_EQ(table[0].Score, 0);
    for (std::size_t i = 1; i < table.size(); ++i)
        EXPECT_EQ(AsRow(table[i]), AsRow(kHeld)) << "entry " << i;
}

// Line 1 "Ann 4 700", then line 2, then "P3 3 30" to "P10 10 100" and an
// eleventh line that is never read.
std::string AroundLineTwo(const std::string& lineTwo)
{
    std::string text = "Ann 4 700\r\n" + lineTwo + "\r\n";
    for (int i = 3; i <= 11; ++i)
        text += Numbered("P", i) + " " + std::to_string(i) + " " + std::to_string(i * 10) + "\r\n";
    return text;
}

// Stops at P10, because the table is full after ten lines and the eleventh has no place.
std::vector<Row> RowsAroundLineTwo(const Row& second)
{
    std::vector<Row> rows = {{"Ann ", 4, 700}, second};
    for (int i = 3; i <= 10; ++i)
        rows.push_back({Numbered("P", i) + " ", i, i * 10});
    return rows;
}

// The three fields NextField gives on the whole line, from the holding
// values that line 1 "Ann 4 700" leaves.
Row WholeLineRow(std::string line)
{
    std::string name = "Ann ";
    std::int16_t level = 4;
    std::int32_t score = 700;
    records::NextField(line, name);
    records::NextField(line, level);
    records::NextField(line, score);
    return {name, level, score};
}

std::string Times(std::size_t count, char c)
{
    return std::string(count, c);
}

constexpr std::size_t kHugeLine = 1400 * 1024;

TEST(ReadTopScores, AnOverlongLineTwoCostsOnlyItsOwnNameInPiecesOfAnySize)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = TopScoresPath(folder.path());
    // The 6 is the length of " 2 350", which makes line two exactly kHugeLine bytes long.
    const std::string name = Times(kHugeLine - 6, 'x');
    WriteBytes(file, AroundLineTwo(name + " 2 350"));
    // The expected name has no blank at its end: the blank comes long after the last byte that is
    // kept. Level and score still arrive, though they stand more than a megabyte into the line.
    const std::vector<Row> expected = RowsAroundLineTwo({Times(records::kMaxNameBytes, 'x'), 2, 350});

    for (const std::size_t piece : {platform::kLinePiece, std::size_t {1000}, platform::kLeastPiece}) {
        HighScoreTable table = Filled(kHeld);
        ASSERT_TRUE(ReadTopScores(table, file, piece).ok());
        EXPECT_EQ(Rows(table), expected) << "pieces of " << piece;
    }
}

TEST(ReadTopScores, ANameTooLongToKeepIsCutAndTheFiguresAfterItAreRead)
{
    std::string euros; // one more character than a name keeps whole
    while (euros.size() <= records::kMaxNameBytes)
        euros += "\xE2\x82\xAC";
    // The largest multiple of three within the limit, as the euro sign takes three bytes. With a
    // limit of 100 it would be 99: the cut goes back to the end of a whole character rather than
    // leave part of one.
    const std::size_t wholeEuros = records::kMaxNameBytes / 3 * 3;
    struct Case {
        const char* what;
        std::string line;
        Row expected;
    };
    const Case cases[] = {
        {"200 KiB of name", Times(200 * 1024, 'x') + " 3 525", {Times(records::kMaxNameBytes, 'x'), 3, 525}},
        {"in apostrophes, with blanks", "'" + Times(200 * 1024, ' ') + "'3 525", {Times(records::kMaxNameBytes, ' '), 3, 525}},
        {"cut inside a character", euros + " 3 525", {euros.substr(0, wholeEuros), 3, 525}},
        {"its blank is the last byte kept", Times(records::kMaxNameBytes - 1, 'x') + " 3 525",
            {Times(records::kMaxNameBytes - 1, 'x') + " ", 3, 525}},
        {"its blank is the first byte cut", Times(records::kMaxNameBytes, 'x') + " 3 525",
            {Times(records::kMaxNameBytes, 'x'), 3, 525}},
        // A field without a blank is the whole rest of the line, and then
        // also the level and the score.
        {"the whole line", Times(200 * 1024, 'x'), {Times(records::kMaxNameBytes, 'x'), 4, 700}},
        {"the whole line, a number", Times(300 * 1024, '0') + "7", {Times(records::kMaxNameBytes, '0'), 7, 7}},
        {"no closing apostrophe", "'" + Times(200 * 1024, 'x') + " 3 525", {"Ann ", 4, 700}},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder folder;
        const std::filesystem::path file = TopScoresPath(folder.path());
        WriteBytes(file, AroundLineTwo(c.line));
        HighScoreTable table = Filled(kHeld);
        ASSERT_TRUE(ReadTopScores(table, file).ok()) << c.what;
        EXPECT_EQ(Rows(table), RowsAroundLineTwo(c.expected)) << c.what;

        // NextField on the whole line gives the same figures, and the name
        // that was cut.
        const Row whole = WholeLineRow(c.line);
        EXPECT_EQ(std::get<1>(whole), std::get<1>(c.expected)) << c.what;
        EXPECT_EQ(std::get<2>(whole), std::get<2>(c.expected)) << c.what;
        // NextField gives the name at full length, so just the part that the table keeps is
        // compared.
        EXPECT_EQ(std::get<0>(whole).substr(0, std::get<0>(c.expected).size()), std::get<0>(c.expected)) << c.what;
    }
}

// These fields are longer than the part of a name that is kept, so their value can't be worked out
// from a shortened copy. Each line is also converted in one go by WholeLineRow, and the reader has
// to reach the same figures in pieces of both sizes.
TEST(ReadTopScores, HugeNumberFieldsConvertAsTheWholeFieldWould)
{
    const std::string zeros = Times(300 * 1024, '0');
    const std::string blanks = Times(300 * 1024, ' ');
    struct Case {
        const char* what;
        std::string line;
        int level;
        int score;
    };
    const Case cases[] = {
        {"leading zeros", "Cy " + zeros + "7 " + zeros + "525", 7, 525},
        {"leading zeros and signs", "Cy -" + zeros + "32768 +" + zeros + "2147483647", -32768, 2147483647},
        {"just below a half", "Cy 7.4" + Times(300 * 1024, '9') + " 6." + zeros, 7, 6},
        {"a half goes to the even neighbour", "Cy 2.5" + zeros + " 3.5" + zeros, 2, 4},
        {"just above a half", "Cy 2.5" + zeros + "1 -2.5" + zeros + "1", 3, -3},
        {"out of range", "Cy 1" + zeros + " 32768" + zeros, 4, 700},
        {"out of range after rounding", "Cy 32767.5" + zeros + " 2147483647.5" + zeros, 4, 700},
        {"no number", "Cy 7" + zeros + "x 5." + zeros + ".", 4, 700},
        {"blanks in apostrophes", "Cy '" + blanks + "7" + blanks + "''" + blanks + "-525" + blanks + "'", 7, -525},
        {"the same text as level and score", "Cy " + zeros + "9", 9, 9},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder folder;
        const std::filesystem::path file = TopScoresPath(folder.path());
        WriteBytes(file, AroundLineTwo(c.line));
        const Row expected {"Cy ", c.level, c.score};
        EXPECT_EQ(WholeLineRow(c.line), expected) << c.what;
        for (const std::size_t piece : {platform::kLinePiece, platform::kLeastPiece}) {
            HighScoreTable table = Filled(kHeld);
            ASSERT_TRUE(ReadTopScores(table, file, piece).ok()) << c.what;
            EXPECT_EQ(Rows(table), RowsAroundLineTwo(expected)) << c.what << ", pieces of " << piece;
        }
    }
}

TEST(ReadTopScores, ACrLfSplitBetweenTwoPiecesEndsOneLine)
{
    // Pieces of 16 bytes: a first line of 15 bytes ends its piece with the
    // CR, and the next piece starts with the LF. Every other place of the
    // line end in a piece comes too.
    for (std::size_t length = 9; length <= 9 + 2 * platform::kLeastPiece; ++length) {
        testing_support::TempFolder folder;
        const std::filesystem::path file = TopScoresPath(folder.path());
        // The 6 is the length of " 4 700", so the first line has exactly the length the loop asks
        // for. The shortest, 9, leaves a name of three letters.
        const std::string name = Times(length - 6, 'A');
        WriteBytes(file, name + " 4 700\r\nBob 2 350\r\n\r\nCy 1 5\r\n");
        HighScoreTable table = Filled(kHeld);

        ASSERT_TRUE(ReadTopScores(table, file, platform::kLeastPiece).ok());

        // An LF taken for a line end of its own would put an extra empty row with 4 and 700 before
        // Bob. The empty row after Bob is meant: it stands in the file, and it carries Bob's level
        // and score on.
        std::vector<Row> expected = {{name + " ", 4, 700}, {"Bob ", 2, 350}, {"", 2, 350}, {"Cy ", 1, 5}};
        expected.resize(10, AsRow(kHeld));
        EXPECT_EQ(Rows(table), expected) << "a first line of " << length << " bytes";
    }
}

TEST(TopScoresReader, ALineCountsOnceItsLineEndOrTheFilesEndHasCome)
{
    HighScoreTable table = Filled(kHeld);
    records::TopScoresReader reader(table);
    // The CR ends the line at once, without waiting to see whether an LF follows. The LF that
    // opens the next piece then belongs to that same line end and makes no row.
    EXPECT_TRUE(reader.feed("Ann 4 700\r"));
    EXPECT_EQ(AsRow(table[0]), Row("Ann ", 4, 700));
    EXPECT_TRUE(reader.feed("\nBob 2 35"));
    // Here a read error would leave the table as it stands: Bob's line has no end yet.
    EXPECT_EQ(AsRow(table[1]), AsRow(kHeld));
    reader.end();
    // The score is 35 because the data stops there. The end of the file completes a line just as a
    // line end does.
    EXPECT_EQ(AsRow(table[1]), Row("Bob ", 2, 35));
    EXPECT_EQ(AsRow(table[2]), AsRow(kHeld));
}

TEST(TopScoresReader, WantsNothingAfterTheTenthLine)
{
    HighScoreTable table = Filled(kHeld);
    records::TopScoresReader reader(table);
    const std::string nine = Repeat("None 0 0\r\n", 9);
    EXPECT_TRUE(reader.feed(nine));
    // False tells the caller to stop reading. The tenth line is entered from this piece, and the
    // rest of the piece is dropped.
    EXPECT_FALSE(reader.feed("Last 1 1\nMore 2 2\n"));
    // Feeding on after that stays harmless: the answer is false again, and the last entry still
    // holds the tenth line.
    EXPECT_FALSE(reader.feed("Again 3 3\n"));
    reader.end();
    EXPECT_EQ(AsRow(table[9]), Row("Last ", 1, 1));
}

// Bytes this process has read from files so far.
std::optional<long long> BytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    // The file holds pairs of a name and a number. rchar counts what read calls have delivered,
    // from the cache as well as from the disk, so a file just written counts too.
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    // Also the result where the file doesn't exist or can't be opened, since the loop then ends at
    // once.
    return std::nullopt;
}

TEST(ReadTopScores, NothingPastTheTenthLineIsRead)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = TopScoresPath(folder.path());
    // Ten lines, then 1 GiB of NUL bytes that take no room on disk.
    WriteBytes(file, TwelveLines());
    // Lengthens the file and keeps the twelve lines at its start.
    ASSERT_EQ(::truncate(file.c_str(), 1LL << 30), 0);
    HighScoreTable table = Filled(kHeld);
    const std::optional<long long> before = BytesRead();
    if (!before)
        GTEST_SKIP() << "/proc/self/io cannot be read here";

    ASSERT_TRUE(ReadTopScores(table, file).ok());

    // Four pieces leave room for reading ahead and for the bytes of /proc/self/io itself, which
    // count as well. Reading on into the NUL bytes would go far beyond that.
    EXPECT_LT(*BytesRead() - *before, 4LL * platform::kLinePiece);
    EXPECT_EQ(Rows(table), TwelveRows());
}

TEST(ReadTopScores, AnOverlongLineWhereverItStandsLeavesTheLinesAfterItWhole)
{
    // Around the most a name keeps and the size of a piece.
    const std::size_t lengths[] = {records::kMaxNameBytes - 1, records::kMaxNameBytes, records::kMaxNameBytes + 1,
        platform::kLinePiece - 1, platform::kLinePiece, platform::kLinePiece + 1, 3 * platform::kLinePiece + 5};
    for (const std::size_t length : lengths) {
        testing_support::TempFolder folder;
        const std::filesystem::path file = TopScoresPath(folder.path());
        WriteBytes(file, Times(length, 'x') + "\r\nBob 2 350\r\nCy 1 1\r\n");
        HighScoreTable table = Filled(kHeld);

        ASSERT_TRUE(ReadTopScores(table, file).ok());

        // The line has no blank, so all of it is the name, up to the limit. The rows below show
        // that the cut part is passed over to the line end and doesn't turn into lines of its own.
        EXPECT_EQ(table[0].Name, Times(std::min(length, records::kMaxNameBytes), 'x')) << "a line of " << length;
        EXPECT_EQ(AsRow(table[1]), Row("Bob ", 2, 350)) << "after a line of " << length;
        EXPECT_EQ(AsRow(table[2]), Row("Cy ", 1, 1)) << "after a line of " << length;
        EXPECT_EQ(AsRow(table[3]), AsRow(kHeld)) << "after a line of " << length;
    }
}

TEST(ReadTopScores, TheLongestNameThePromptTakesReadsBack)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = TopScoresPath(folder.path());
    std::string longest;
    for (int i = 0; i < 32767; ++i)
        longest += "\xE2\x82\xAC"; // three bytes in UTF-8
    HighScoreTable table = Filled(Entry("None", 0, 0));
    // The lowest values of both types. The score is written as a difference because 2147483648
    // doesn't fit an int, and the minus sign would be applied only afterwards.
    table[0] = Entry(longest, -32768, -2147483647 - 1);
    ASSERT_TRUE(records::WriteTopScores(table, file));

    HighScoreTable readBack;
    ASSERT_TRUE(ReadTopScores(readBack, file).ok());
    // The name takes 3 * 32767 = 98301 bytes, and the blank after it has to fit as well, so
    // kMaxNameBytes may not go below 98302.
    EXPECT_EQ(readBack[0].Name, longest + " ");
    EXPECT_EQ(readBack[0].Level, -32768);
    EXPECT_EQ(readBack[0].Score, -2147483647 - 1);
    EXPECT_EQ(AsRow(readBack[9]), Row("None ", 0, 0));
}

TEST(ReadTopScores, ClearedFileReadsAsTenNoneEntries)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = TopScoresPath(folder.path());
    ASSERT_TRUE(records::WriteClearedTopScores(file));
    HighScoreTable table = Filled(kHeld);

    ASSERT_TRUE(ReadTopScores(table, file).ok());
    EXPECT_EQ(Rows(table), std::vector<Row>(10, Row("None ", 0, 0)));
}

TEST(ShownName, ShowsEveryNameOnOneLineInTheOrderWritten)
{
    struct Case {
        std::string name;
        std::string shown;
    };
    // Unlike the written form, the shown one puts a plain blank for each separator or control
    // character and keeps blanks at the end: eight bidirectional controls become eight blanks, not
    // "None". A no-break space stays one. Markup comes out unchanged. In a name that isn't valid
    // UTF-8, the bytes E2 80 A8 are three letters and not a line separator.
    const Case cases[] = {
        {"Ann ", "Ann "},
        {"Zo\xC3\xAB ", "Zo\xC3\xAB "},
        {"<b>Ann</b> ", "<b>Ann</b> "},
        {"WW\u2028WW ", "WW WW "},
        {"\u202ERLO-attack ", " RLO-attack "},
        {"a\u2029b\fc\vd\te\x7F", "a b c d e "},
        {"\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069", "        "},
        {"a\u2027b\u202Fc\u206A", "a\u2027b\u202Fc\u206A"},
        {"\xC2\xA0x", "\xC2\xA0x"},
        // No valid UTF-8: the Western Windows code page, whose letters hold no
        // separator.
        {"Jos\xE9 ", "Jos\xC3\xA9 "},
        {"\x80 \x93" "Ace\x94", "\xE2\x82\xAC \xE2\x80\x9C" "Ace\xE2\x80\x9D"},
        {"\xE9\t\xE2\x80\xA8", "\xC3\xA9 \xC3\xA2\xE2\x82\xAC\xC2\xA8"},
        {"\x81\x8D\x8F\x90\x9D", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(records::ShownName(c.name), c.shown) << c.name;
}

TEST(ReadTopScores, AWindows1252TableShowsItsLettersAndIsWrittenBackAsItsBytes)
{
    // Each name is judged by itself: the UTF-8 name in the fifth line keeps its reading although
    // the names above it are Windows-1252.
    const std::string file = "Jos\xE9 4 700\r\nM\xFCller 3 525\r\n\x80uro 2 350\r\n\xC7" "a\x92va 1 100\r\n"
                             "Zo\xC3\xAB 1 90\r\n"
        + Repeat("None 0 0\r\n", 5);
    testing_support::TempFolder folder;
    WriteBytes(TopScoresPath(folder.path()), file);
    HighScoreTable table = Filled(kHeld);
    ASSERT_TRUE(ReadTopScores(table, TopScoresPath(folder.path())).ok());

    EXPECT_EQ(table[0].Name, "Jos\xE9 ");
    const std::string shown[] = {"Jos\xC3\xA9 ", "M\xC3\xBCller ", "\xE2\x82\xAC" "uro ", "\xC3\x87" "a\xE2\x80\x99va ",
        "Zo\xC3\xAB ", "None "};
    for (std::size_t i = 0; i < std::size(shown); ++i)
        EXPECT_EQ(records::ShownName(table[i].Name), shown[i]) << "entry " << i;
    // ShownName's conversion is for the screen alone. The table still holds the bytes that were
    // read, so writing it gives the same file again.
    EXPECT_EQ(TopScoresText(table), file);
}

struct GameEnd {
    std::int32_t score;
    std::int16_t level;
};

// Puts the table straight into the state, as AddHighScore works on the table held there and not on
// one it reads from the folder.
game::GameState Ended(const HighScoreTable& table, GameEnd end)
{
    game::GameState state;
    state.HighScores = table;
    state.Score = end.score;
    state.CurrentLevel = end.level;
    return state;
}

TEST(AddHighScore, CyEntersSecondWithTheNameAsked)
{
    testing_support::TempFolder folder;
    game::GameState state = Ended(AnnAndBobTable(), {525, 3});
    testing_support::FakeDialogs dialogs;
    dialogs.answers = {"Cy"};

    EXPECT_EQ(AddHighScore(state, dialogs, folder.path()), AddResult::Written);

    ASSERT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_EQ(dialogs.prompts[0].prompt, "You have achieved a high score. Please enter your name");
    EXPECT_EQ(dialogs.prompts[0].title, "High Score!! :)");
    EXPECT_EQ(ReadBytes(TopScoresPath(folder.path())), kAnnCyBobFile);
    // The new name is held as typed, without the blank that names from the file have. It gets one
    // once the file is read again, as below, and the text written from either table is the same.
    EXPECT_EQ(Rows(state.HighScores),
        Concat({{"Ann ", 4, 700}, {"Cy", 3, 525}, {"Bob ", 2, 350}}, kNoneRows));

    ASSERT_TRUE(ReadTopScores(state.HighScores, TopScoresPath(folder.path())).ok());
    EXPECT_EQ(AsRow(state.HighScores[1]), Row("Cy ", 3, 525));
    EXPECT_EQ(TopScoresText(state.HighScores), kAnnCyBobFile);
}

std::vector<std::int32_t> Scores(const HighScoreTable& table)
{
    std::vector<std::int32_t> scores;
    for (const game::HighScoreEntry& entry : table)
        scores.push_back(entry.Score);
    return scores;
}

HighScoreTable WithScores(const std::vector<std::int32_t>& scores)
{
    HighScoreTable table;
    // Expects at least ten scores. The numbered names let a test see that a whole entry moved and
    // not just its score.
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = Entry(Numbered("P", static_cast<int>(i)), 1, scores[i]);
    return table;
}

// A score must be greater than an entry to go above it, so an equal one goes below: 350 against
// 700, 350, 350, 0 enters at index 3. The entry at index 9 drops out, and a score that doesn't
// exceed any entry changes nothing.
TEST(AddHighScore, GoesAboveTheFirstEntryItStrictlyExceeds)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> before;
        std::int32_t score;
        int entered; // -1: not entered
        std::vector<std::int32_t> after;
    };
    const std::vector<std::int32_t> descending = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
    const Case cases[] = {
        {"below equal scores", {700, 350, 350, 0, 0, 0, 0, 0, 0, 0}, 350, 3,
            {700, 350, 350, 350, 0, 0, 0, 0, 0, 0}},
        {"best of all", descending, 1500, 0, {1500, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
        {"only entry 9", descending, 150, 9, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 150}},
        {"signed comparison", {0, 0, 0, 0, 0, 0, 0, 0, 0, -100}, -25, 9, {0, 0, 0, 0, 0, 0, 0, 0, 0, -25}},
        {"equal to entry 9", descending, 100, -1, descending},
        {"below entry 9", descending, 99, -1, descending},
        {"zero against a cleared table", std::vector<std::int32_t>(10, 0), 0, -1, std::vector<std::int32_t>(10, 0)},
        {"negative against a first run's table", std::vector<std::int32_t>(10, 0), -25, -1,
            std::vector<std::int32_t>(10, 0)},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder folder;
        const HighScoreTable before = WithScores(c.before);
        // Level 6 occurs in no entry of WithScores, which gives them all level 1, so the new row
        // can't be mistaken for an old one.
        game::GameState state = Ended(before, {c.score, 6});
        testing_support::FakeDialogs dialogs;
        dialogs.answers = {"New"};

        const AddResult result = AddHighScore(state, dialogs, folder.path());

        EXPECT_EQ(Scores(state.HighScores), c.after) << c.what;
        // A score that doesn't enter must leave no trace: no prompt, no file, and a table with
        // every row as before.
        if (c.entered < 0) {
            EXPECT_EQ(result, AddResult::NotEntered) << c.what;
            EXPECT_TRUE(dialogs.prompts.empty()) << c.what;
            EXPECT_FALSE(std::filesystem::exists(TopScoresPath(folder.path()))) << c.what;
            EXPECT_EQ(Rows(state.HighScores), Rows(before)) << c.what;
            continue;
        }
        EXPECT_EQ(result, AddResult::Written) << c.what;
        EXPECT_EQ(dialogs.prompts.size(), 1u) << c.what;
        const auto entered = static_cast<std::size_t>(c.entered);
        EXPECT_EQ(AsRow(state.HighScores[entered]), Row("New", 6, c.score)) << c.what;
        // The entries below moved down by one, names and levels with them.
        for (std::size_t i = entered + 1; i < 10; ++i)
            EXPECT_EQ(AsRow(state.HighScores[i]), AsRow(before[i - 1])) << c.what << ", entry " << i;
        for (std::size_t i = 0; i < entered; ++i)
            EXPECT_EQ(AsRow(state.HighScores[i]), AsRow(before[i])) << c.what << ", entry " << i;
        // The file must agree with the table in memory, including the entry that dropped out.
        EXPECT_EQ(ReadBytes(TopScoresPath(folder.path())), TopScoresText(state.HighScores)) << c.what;
    }
}

TEST(AddHighScore, AScoreThatEntersNothingLeavesAnExistingFileAlone)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = TopScoresPath(folder.path());
    WriteBytes(file, "odd bytes the game did not write");
    // 0 doesn't exceed the zeros of an empty table, so nothing is entered and the file is not
    // rewritten.
    game::GameState state = Ended(Filled(Entry("None ", 0, 0)), {0, 1});
    testing_support::FakeDialogs dialogs;

    EXPECT_EQ(AddHighScore(state, dialogs, folder.path()), AddResult::NotEntered);
    EXPECT_TRUE(dialogs.prompts.empty());
    EXPECT_EQ(ReadBytes(file), "odd bytes the game did not write");
}

TEST(AddHighScore, StoresTheNameAsTypedOrNone)
{
    struct Case {
        const char* what;
        std::optional<std::string> answer; // nothing: the prompt is cancelled
        std::string held;
        std::string firstLine;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, "None", "None 3 525"},
        {"empty", std::string(), "None", "None 3 525"},
        {"one blank", std::string(" "), "None", "None 3 525"},
        {"two blanks", std::string("  "), "None", "None 3 525"},
        {"trailing blank", std::string("Cy "), "Cy ", "Cy 3 525"},
        {"trailing blanks", std::string("Cy  "), "Cy  ", "Cy 3 525"},
        {"held as typed", std::string(" Cy"), " Cy", "\xC2\xA0" "Cy 3 525"},
        {"line break", std::string("Cy\nEve 9 99999"), "Cy\nEve 9 99999", "Cy\xC2\xA0" "Eve\xC2\xA0" "9\xC2\xA0" "99999 3 525"},
        {"separators only", std::string("\u2028\u202E\u2029"), "None", "None 3 525"},
    };
    // Compares the name in memory with the line in the file. Blank names become "None" in both,
    // while others stay as typed in memory and change just in the file: " Cy" keeps its plain
    // blank in the table.
    for (const Case& c : cases) {
        testing_support::TempFolder folder;
        game::GameState state = Ended(Filled(Entry("None ", 0, 0)), {525, 3});
        testing_support::FakeDialogs dialogs;
        // Without an answer in the list, the fake dialog acts as a cancelled prompt, which is not
        // the same as an empty string but ends in the same name.
        if (c.answer)
            dialogs.answers = {*c.answer};

        ASSERT_EQ(AddHighScore(state, dialogs, folder.path()), AddResult::Written) << c.what;

        EXPECT_EQ(state.HighScores[0].Name, c.held) << c.what;
        const std::string bytes = ReadBytes(TopScoresPath(folder.path()));
        EXPECT_EQ(bytes, c.firstLine + "\r\n" + Repeat("None 0 0\r\n", 9)) << c.what;
    }
}

// Takes each name through the prompt, the file and a fresh read. A name that broke its line into
// more fields or lines would show in the level and score, or in Bob's row below. The row is number
// 1 because 525 lies between Ann's 700 and Bob's 350.
TEST(AddHighScore, EveryNameReadsBackWithItsLevelAndScore)
{
    struct Case {
        const char* typed;
        std::string readBack;
    };
    const Case cases[] = {
        {"Ann", "Ann "},
        {"Jo Ann", "Jo\xC2\xA0" "Ann "},
        {"'Ace", "\xE2\x80\x99" "Ace "},
        {"O'Neil Jr", "O'Neil\xC2\xA0" "Jr "},
        {"Cy ", "Cy "},
        {"Cy  ", "Cy "},
        {"  ", "None "},
        {"Jo Ann   ", "Jo\xC2\xA0" "Ann "},
        {" \t", "None "},
        {"Cy\r\n", "Cy "},
        {"<u>Ann</u>", "<u>Ann</u> "},
        {"caf\xE9", "caf\xE9 "},
        {"WW\u2028WW", "WW\xC2\xA0" "WW "},
        {"\u202ERLO-attack\u2069", "\xC2\xA0" "RLO-attack "},
        {"Cy\u2029Eve 9 99999", "Cy\xC2\xA0" "Eve\xC2\xA0" "9\xC2\xA0" "99999 "},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder folder;
        game::GameState state = Ended(AnnAndBobTable(), {525, 3});
        testing_support::FakeDialogs dialogs;
        dialogs.answers = {c.typed};
        ASSERT_EQ(AddHighScore(state, dialogs, folder.path()), AddResult::Written) << c.typed;

        HighScoreTable table;
        ASSERT_TRUE(records::ReadTopScores(table, TopScoresPath(folder.path())).ok());
        EXPECT_EQ(table[1].Name, c.readBack) << c.typed;
        EXPECT_EQ(table[1].Level, 3) << c.typed;
        EXPECT_EQ(table[1].Score, 525) << c.typed;
        EXPECT_EQ(table[2].Name, "Bob ") << "the lines below are untouched";
        EXPECT_EQ(table[2].Score, 350);
    }
}

TEST(AddHighScore, AGameOverAfterAnOverlongLineTwoKeepsEveryOtherRowInTheFile)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = TopScoresPath(folder.path());
    const std::string name = Times(kHugeLine - 6, 'x');
    WriteBytes(file, AroundLineTwo(name + " 2 350"));
    game::GameState state = Ended(Filled(Entry("", 0, 0)), {525, 3});
    // The old rows have to be in the state before the game ends, since AddHighScore writes the
    // table it finds there over the file.
    ASSERT_TRUE(ReadTopScores(state.HighScores, file).ok());
    testing_support::FakeDialogs dialogs;
    dialogs.answers = {"Cy"};

    ASSERT_EQ(AddHighScore(state, dialogs, folder.path()), AddResult::Written);

    // Cy goes above line 2's 350; every row below moves down one, and the
    // last, P10, drops out.
    std::string expected = "Ann 4 700\r\nCy 3 525\r\n" + Times(records::kMaxNameBytes, 'x') + " 2 350\r\n";
    // P3 to P9 remain. Their scores rise from 30 to 90, so the table isn't in order here, and it
    // isn't sorted either: the new entry goes above the first one it exceeds.
    for (int i = 3; i <= 9; ++i)
        expected += Numbered("P", i) + " " + std::to_string(i) + " " + std::to_string(i * 10) + "\r\n";
    EXPECT_EQ(ReadBytes(file), expected);
}

TEST(AddHighScore, AFolderThatIsAFileReportsTheFailedWrite)
{
    testing_support::TempFolder folder;
    // A path below a regular file can't be created, so the write fails whatever rights the test
    // runs with.
    const std::filesystem::path notAFolder = folder.path() / "program";
    WriteBytes(notAFolder, "x");
    game::GameState state = Ended(AnnAndBobTable(), {525, 3});
    testing_support::FakeDialogs dialogs;
    dialogs.answers = {"Cy"};

    EXPECT_EQ(AddHighScore(state, dialogs, notAFolder), AddResult::WriteFailed);
    // The entry stays in the table although it couldn't be saved, so the score isn't lost for the
    // running game.
    EXPECT_EQ(AsRow(state.HighScores[1]), Row("Cy", 3, 525));
    EXPECT_EQ(ReadBytes(notAFolder), "x");
}

TEST(AddHighScore, AWriteThatFailsHalfwayKeepsThePreviousFile)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = TopScoresPath(folder.path());
    ASSERT_TRUE(records::WriteClearedTopScores(file));
    game::GameState state = Ended(Filled(Entry("None ", 0, 0)), {525, 3});
    testing_support::FakeDialogs dialogs;
    dialogs.answers = {"Cy"};

    // Declared outside the block so that the limit is gone before the checks below read the file.
    AddResult result = AddResult::Written;
    {
        const records_testing::FileSizeLimit limit(16);
        result = AddHighScore(state, dialogs, folder.path());
    }

    EXPECT_EQ(result, AddResult::WriteFailed);
    // The previous file is still complete, not cut short or half overwritten.
    EXPECT_EQ(ReadBytes(file), records::ClearedTopScoresText());
    // One entry in the folder means that the failed write left no partial file beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    EXPECT_EQ(AsRow(state.HighScores[0]), Row("Cy", 3, 525));
}

} // namespace
