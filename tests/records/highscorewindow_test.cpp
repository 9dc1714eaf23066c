/*
 * Drives a high-score board and its Qt window through loads, shows, clears and closes, then
 * compares the score file's bytes, the table in the game state and the text of the window's rows.
 * Each test gets its own fixture with a temporary folder, fake dialogs and a fresh game state, so
 * there is no score file until a test or the board writes one. The helpers turn file text and
 * labels into rows that can be compared whole. A board subclass logs its reads, which tells a real
 * fill from a mere show. Closed windows live on until their deferred deletion is delivered, so
 * tests of destruction flush those events first.
 */
#include "records/highscoreboard.h"

#include "game/drawing.h"
#include "platform/surfaceview.h"
#include "platform/windowframe.h"
#include "tests/records/testfiles.h"
#include "tests/support/fakes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

using records::HighScoreBoard;
using records::HighScoreWindow;
using records::ReadStatus;
using records_testing::ReadBytes;
using records_testing::WriteBytes;

// Name, level and score as a row shows them.
using Row = std::tuple<QString, QString, QString>;

// Reads the labels, not the table, so the result is what the last fill put on the window. It
// differs from the state's table when a test changes an entry and no fill follows.
std::vector<Row> Rows(HighScoreWindow& window)
{
    std::vector<Row> rows;
    for (int i = 0; i < records::kHighRows; ++i)
        rows.emplace_back(window.lblName(i).text(), window.lblLevel(i).text(), window.lblScore(i).text());
    return rows;
}

// The default count equals the number of rows that Rows() returns, so the two can be compared
// directly.
std::vector<Row> Repeated(const Row& row, std::size_t times = records::kHighRows)
{
    return std::vector<Row>(times, row);
}

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

// Ten lines of name, level and score. Tests compare this byte for byte, so the CR LF endings are
// part of the expectation.
const std::string kClearedFile = Repeat("None 0 0\r\n", 10);
// Three named entries, six cleared ones and one last make the ten the table holds. The final score
// of -25 checks that a sign survives the way from file to row.
const std::string kAnnCyBobFile = "Ann 4 700\r\nCy 3 525\r\nBob 2 350\r\n" + Repeat("None 0 0\r\n", 6) + "Neg 1 -25\r\n";

// What kAnnCyBobFile must look like on the window; change the two together. The blank after the
// name stays part of it: "Ann 4 700" gives "Ann ", "4" and "700".
std::vector<Row> AnnCyBobRows()
{
    std::vector<Row> rows {{"Ann ", "4", "700"}, {"Cy ", "3", "525"}, {"Bob ", "2", "350"}};
    for (int i = 0; i < 6; ++i)
        rows.emplace_back("None ", "0", "0");
    rows.emplace_back("Neg ", "1", "-25");
    return rows;
}

// A star field whose every pixel tells where it came from.
platform::Surface TracedStarField()
{
    platform::Surface field(assets::kFieldWidth, assets::kFieldHeight);
    for (int y = 0; y < field.height(); ++y) {
        // The low nine bits hold x and the bits above them hold y, under a full alpha byte. Pixel
        // (5, 2) becomes 0xFF000000 | 1024 | 5 = 0xFF000405. Values stay distinct while the width
        // is at most 512, which the 411-pixel picture keeps to.
        for (int x = 0; x < field.width(); ++x)
            field.setPixel(x, y, 0xFF000000u | (static_cast<platform::Pixel>(y) << 9) | static_cast<platform::Pixel>(x));
    }
    return field;
}

assets::GamePictures StarFieldOnly()
{
    assets::GamePictures pictures;
    pictures.picBack = TracedStarField();
    return pictures;
}

// An object passed to deleteLater stays alive until its DeferredDelete event is delivered. Naming
// that event type delivers it here without a running event loop, and the null receiver means for
// all objects.
void DestroyClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sends the key where a user's key press would go: to the widget with the focus, or to the window
// itself when none has it.
void PressKey(QWidget& window, Qt::Key key)
{
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(target, key);
}

// Notes every read of the top-scores file and whether the window existed then.
class CountingBoard final : public HighScoreBoard {
public:
    using HighScoreBoard::HighScoreBoard;
    // One entry per read, oldest first. Tests empty it just before the step they measure.
    std::vector<bool> windowAtRead;

protected:
    // The board's outer read and the read in the window's own Load both pass through this
    // override, so one log covers both.
    records::ReadResult readTopScores(records::HighScoreTable& table) override
    {
        // Noted before the base class reads, so a read that fails is counted too, and the value
        // tells the state at the start of the read.
        windowAtRead.push_back(windowExists());
        return HighScoreBoard::readTopScores(table);
    }
};

class HighScoreWindowTest : public ::testing::Test {
protected:
    // Builds the path by the same rule the code under test uses; it does not mean that the file
    // exists.
    std::filesystem::path file() const { return records::TopScoresPath(folder.path()); }
    // Fetches the window anew on each call, since closing it and showing again makes another one.
    // With no window it throws, which fails the running test instead of dereferencing null.
    HighScoreWindow& window()
    {
        HighScoreWindow* w = board.window();
        if (!w)
            throw std::runtime_error("no high-score window");
        return *w;
    }

    testing_support::FakeDialogs dialogs;
    testing_support::TempFolder folder;
    game::GameState state;
    const assets::GamePictures pictures = StarFieldOnly();
    // Declared last because it is built from the members above: they must exist before it and
    // outlive it, and members are destroyed in reverse order.
    CountingBoard board {state, dialogs, pictures, folder.path()};
};

TEST_F(HighScoreWindowTest, LoadFillsTheRowsAsTheTableHoldsThem)
{
    WriteBytes(file(), kAnnCyBobFile);
    const records::ReadResult read = board.TryLoadHighScores();
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(board.windowExists());
    EXPECT_FALSE(window().isVisible()) << "a load creates the window hidden";
    EXPECT_EQ(Rows(window()), AnnCyBobRows());
    // The table keeps the blank after the name as well, so rows and table agree without trimming.
    EXPECT_EQ(state.HighScores[1].Name, "Cy ");
    EXPECT_EQ(state.HighScores[9].Score, -25);
}

TEST_F(HighScoreWindowTest, NamesShowAsTypedNeverAsMarkup)
{
    const std::string names[] = {"<u>Ann</u>", "<h1>Big</h1>", "<b>&amp;</b>", "<big>x</big>", "Bob"};
    // Only five lines for a table of ten: a short file still loads as ok.
    std::string bytes;
    for (const std::string& name : names)
        bytes += name + " 1 100\r\n";
    WriteBytes(file(), bytes);
    ASSERT_TRUE(board.TryLoadHighScores().ok());
    // Row 4 is "Bob", the one name without tags, so its height is the measure for the others.
    const int plainHeight = window().lblName(4).sizeHint().height();
    for (int row = 0; row < 5; ++row) {
        QLabel& label = window().lblName(row);
        EXPECT_EQ(label.text().toStdString(), names[row] + " ");
        // A heading or an image would make the row taller than a plain name.
        EXPECT_EQ(label.sizeHint().height(), plainHeight) << names[row];
        // Text and height alone would miss some markup: text() returns the tags either way, and an
        // underlined name is no taller than a plain one.
        EXPECT_EQ(label.textFormat(), Qt::PlainText) << names[row];
    }
}

TEST_F(HighScoreWindowTest, NamesShowOnOneLineInTheOrderWrittenAndInTheirCodePage)
{
    struct Case {
        std::string name; // as the file holds it
        QString shown;
    };
    // Each line or paragraph separator, form feed, vertical tab and direction mark becomes one
    // blank, so "WW", U+2028, "WW" shows as "WW WW ". The lone byte E9 is not valid UTF-8 and
    // shows as the one-byte character é, while the pair C3 AB is valid UTF-8 and shows as a single
    // ë.
    const Case cases[] = {
        {"WW\u2028WW", QStringLiteral("WW WW ")},
        {"\u202ERLO-attack", QStringLiteral(" RLO-attack ")},
        {"a\u2029b\fc\vd", QStringLiteral("a b c d ")},
        {"\u2067\u05D0\u2069x", QStringLiteral(" \u05D0 x ")},
        {"Jos\xE9", QStringLiteral("Jos\u00E9 ")},
        {"Zo\xC3\xAB", QStringLiteral("Zo\u00EB ")},
        {"Bob", QStringLiteral("Bob ")},
    };
    std::string bytes;
    for (const Case& c : cases)
        bytes += c.name + " 1 100\r\n";
    WriteBytes(file(), bytes);
    ASSERT_TRUE(board.TryLoadHighScores().ok());
    // The last case is the plain name that sets the height of one line, so "Bob" must stay at the
    // end of the list.
    const int oneLine = window().lblName(static_cast<int>(std::size(cases)) - 1).sizeHint().height();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QLabel& label = window().lblName(static_cast<int>(i));
        EXPECT_EQ(label.text(), cases[i].shown) << cases[i].name;
        EXPECT_EQ(label.sizeHint().height(), oneLine) << cases[i].name;
    }
    // What is shown is not what is kept: the file's bytes stay in the table.
    EXPECT_EQ(state.HighScores[4].Name, "Jos\xE9 ");
}

TEST_F(HighScoreWindowTest, ALoadThatCreatesTheWindowLoadsAgainInsideItsLoad)
{
    WriteBytes(file(), kAnnCyBobFile);
    board.TryLoadHighScores();
    // The outer read without a window, then the window's own Load, for which
    // the window already exists, so it creates nothing.
    EXPECT_EQ(board.windowAtRead, (std::vector<bool> {false, true}));
    EXPECT_EQ(Rows(window()), AnnCyBobRows());

    HighScoreWindow* created = board.window();
    // Drops the two reads of the creating load, so that the next check sees the second load alone.
    board.windowAtRead.clear();
    board.LoadHighScores();
    EXPECT_EQ(board.windowAtRead, std::vector<bool> {true}) << "an existing window is only filled";
    EXPECT_EQ(board.window(), created);
}

// A local board rewrites the file between the two reads, so the outcome shows which of them the
// rows come from.
TEST_F(HighScoreWindowTest, ATableReadInTheWindowsLoadIsTheOneShown)
{
    // The file changes between the outer read and the window's own: both
    // reads go into the table, and the rows show what the table ends with.
    WriteBytes(file(), kAnnCyBobFile);
    bool changed = false;
    class ChangingBoard final : public HighScoreBoard {
    public:
        ChangingBoard(game::GameState& s, platform::Dialogs& d, const assets::GamePictures& p,
            std::filesystem::path f, bool& changed)
            : HighScoreBoard(s, d, p, f)
            , m_file(records::TopScoresPath(f))
            , m_changed(changed)
        {
        }

    protected:
        records::ReadResult readTopScores(records::HighScoreTable& table) override
        {
            records::ReadResult read = HighScoreBoard::readTopScores(table);
            // The flag lets the rewrite happen once, after the outer read has finished: the first
            // read gets the ten lines, the second gets "Zed 9 900".
            if (!m_changed) {
                WriteBytes(m_file, "Zed 9 900\r\n");
                m_changed = true;
            }
            return read;
        }

    private:
        std::filesystem::path m_file;
        bool& m_changed;
    } changing(state, dialogs, pictures, folder.path(), changed);

    ASSERT_TRUE(changing.TryLoadHighScores().ok());
    // The second file has a single line, so it replaces entry 0 only; entries 1 to 9 still hold
    // what the first read put there.
    std::vector<Row> expected = AnnCyBobRows();
    expected[0] = {"Zed ", "9", "900"};
    EXPECT_EQ(Rows(*changing.window()), expected);
}

TEST_F(HighScoreWindowTest, AMissingFileStopsTheLoadBeforeTheFill)
{
    // A marker that would be lost if a failed load emptied the table.
    state.HighScores[0] = {"Kept ", 12, 3};
    const records::ReadResult read = board.TryLoadHighScores();
    EXPECT_EQ(read.status, ReadStatus::Missing);
    EXPECT_NE(read.description.find(file().string()), std::string::npos) << read.description;
    EXPECT_FALSE(board.windowExists()) << "no window is created";
    // One read was tried, without a window, and its failure ended the load before a window could
    // be made.
    EXPECT_EQ(board.windowAtRead, std::vector<bool> {false});
    EXPECT_EQ(state.HighScores[0].Name, "Kept ");
    // TryLoadHighScores reports through its result and leaves the dialogs alone.
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(HighScoreWindowTest, AFailedLoadLeavesAnExistingWindowsRowsAlone)
{
    WriteBytes(file(), kAnnCyBobFile);
    board.TryLoadHighScores();
    std::filesystem::remove(file());
    // Makes the table differ from the window: a fill after the failed read would turn the 700 in
    // row 0 into 1.
    state.HighScores[0].Score = 1;

    EXPECT_FALSE(board.TryLoadHighScores().ok());
    EXPECT_EQ(Rows(window()), AnnCyBobRows());

    // A top-scores "file" that cannot be read at all: a folder in its place.
    std::filesystem::create_directory(file());
    // A path that exists but cannot be read has its own status, apart from Missing, and leaves the
    // rows alone just the same.
    EXPECT_EQ(board.TryLoadHighScores().status, ReadStatus::Unreadable);
    EXPECT_EQ(Rows(window()), AnnCyBobRows());
}

TEST_F(HighScoreWindowTest, ShowingWithoutAFileOpensTenEmptyRows)
{
    board.ShowHighScores();
    ASSERT_TRUE(board.windowExists());
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(window().isModal());
    // Level and score are empty text too, not "0", because without a file the labels are never
    // filled from the table.
    EXPECT_EQ(Rows(window()), Repeated({"", "", ""}));
    EXPECT_TRUE(dialogs.messages.empty()) << "the window's Load passes over a missing file";
}

TEST_F(HighScoreWindowTest, AHiddenWindowIsShownWithoutReadingTheFileAgain)
{
    WriteBytes(file(), kAnnCyBobFile);
    board.TryLoadHighScores();
    HighScoreWindow* created = board.window();
    // The file now differs from the rows, so a hidden reread would show up as cleared entries.
    WriteBytes(file(), kClearedFile);
    board.windowAtRead.clear();

    board.ShowHighScores();
    EXPECT_EQ(board.window(), created);
    EXPECT_TRUE(created->isVisible());
    EXPECT_TRUE(board.windowAtRead.empty());
    EXPECT_EQ(Rows(*created), AnnCyBobRows());

    // Shown again while visible: the same window, nothing read.
    board.ShowHighScores();
    EXPECT_EQ(board.window(), created);
    EXPECT_TRUE(board.windowAtRead.empty());
}

TEST_F(HighScoreWindowTest, OkDestroysTheWindowAndTheNextShowReadsTheFileAgain)
{
    WriteBytes(file(), kAnnCyBobFile);
    board.ShowHighScores();
    // A QPointer turns null when its object is destroyed, so it can follow the window through all
    // three stages: hidden, forgotten by the board, deleted.
    QPointer<HighScoreWindow> closed = board.window();
    // From here on window() would throw until the next show, so the checks use the pointer taken
    // before.
    window().cmdOk().click();
    EXPECT_FALSE(closed->isVisible());
    EXPECT_FALSE(board.windowExists()) << "gone for the program at once";
    DestroyClosedWindows();
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(state.HighScores[0].Name, "Ann ") << "the table is not touched";
    EXPECT_EQ(ReadBytes(file()), kAnnCyBobFile) << "nor the file";

    WriteBytes(file(), "Zed 9 900\r\n");
    board.windowAtRead.clear();
    board.ShowHighScores();
    ASSERT_TRUE(board.windowExists());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(board.windowAtRead, std::vector<bool> {true}) << "the new window's Load reads the file";
    // The new file holds one line, so rows 1 to 9 come from the entries still in the table from
    // before the close.
    std::vector<Row> expected = AnnCyBobRows();
    expected[0] = {"Zed ", "9", "900"};
    EXPECT_EQ(Rows(window()), expected);
}

TEST_F(HighScoreWindowTest, ALoadRefillsAVisibleWindow)
{
    // A game over while the window is open.
    WriteBytes(file(), kClearedFile);
    board.ShowHighScores();
    // Kept to prove that the load fills this very window and does not put another in its place.
    HighScoreWindow* shown = board.window();
    WriteBytes(file(), kAnnCyBobFile);
    board.LoadHighScores();
    EXPECT_EQ(board.window(), shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(Rows(*shown), AnnCyBobRows());
}

TEST_F(HighScoreWindowTest, EnterPressesTheButtonWithTheFocusOrElseOk)
{
    WriteBytes(file(), kAnnCyBobFile);
    board.ShowHighScores();
    EXPECT_EQ(window().focusWidget(), &window().cmdOk()) << "Ok has the focus when the window opens";

    // On "Clear Scores" Enter presses that button.
    window().cmdClear().setFocus();
    // Ok is the default button, yet the focused one wins: the file is cleared and the window stays
    // open.
    PressKey(window(), Qt::Key_Return);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(ReadBytes(file()), kClearedFile);

    // The focus has to move back, or Enter would press "Clear Scores" again.
    window().cmdOk().setFocus();
    QPointer<HighScoreWindow> closed = board.window();
    PressKey(window(), Qt::Key_Return);
    EXPECT_FALSE(closed->isVisible());
    EXPECT_FALSE(board.windowExists());
    DestroyClosedWindows();
    EXPECT_TRUE(closed.isNull());
}

TEST_F(HighScoreWindowTest, EscDoesNothing)
{
    board.ShowHighScores();
    PressKey(window(), Qt::Key_Escape);
    // The first press goes to the focused widget, this one straight to the window, so both ways in
    // are covered.
    QTest::keyClick(&window(), Qt::Key_Escape);
    // Carries out a deletion that Esc might have queued, so the checks below cannot pass on a
    // window about to go.
    DestroyClosedWindows();
    ASSERT_TRUE(board.windowExists());
    EXPECT_TRUE(window().isVisible());
}

TEST_F(HighScoreWindowTest, ClearScoresWritesTheClearedFileAndShowsIt)
{
    WriteBytes(file(), kAnnCyBobFile);
    board.ShowHighScores();
    window().cmdClear().click();
    EXPECT_EQ(ReadBytes(file()), kClearedFile);
    EXPECT_EQ(Rows(window()), Repeated({"None ", "0", "0"}));
    // The table is cleared along with the file and the rows, and its names carry the same blank as
    // after a load.
    for (const game::HighScoreEntry& entry : state.HighScores) {
        EXPECT_EQ(entry.Name, "None ");
        EXPECT_EQ(entry.Level, 0);
        EXPECT_EQ(entry.Score, 0);
    }
    EXPECT_TRUE(dialogs.prompts.empty()) << "no question asked";
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(window().isVisible());
}

TEST_F(HighScoreWindowTest, ClearScoresWithoutAFileCreatesIt)
{
    board.ShowHighScores();
    window().cmdClear().click();
    // All ten lines come from the clear itself, so no earlier file is needed.
    EXPECT_EQ(ReadBytes(file()), kClearedFile);
    EXPECT_EQ(Rows(window()), Repeated({"None ", "0", "0"}));
}

TEST_F(HighScoreWindowTest, ClearScoresThatCannotWriteSaysSoAndChangesNothing)
{
    WriteBytes(file(), kAnnCyBobFile);
    board.ShowHighScores();
    // An entry that a failed save left in the table only.
    state.HighScores[0] = {"Unsaved", 9000, 7};
    {
        // The cleared text is ten lines of ten bytes, 100 in all, far more than 4, so the write
        // has to fail. The block ends the limit straight after the click.
        const records_testing::FileSizeLimit full(4);
        window().cmdClear().click();
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Morvella");
    EXPECT_NE(dialogs.messages[0].text.find(file().string()), std::string::npos) << dialogs.messages[0].text;
    // The old bytes are complete: the failed write leaves neither a cut nor a mixed file.
    EXPECT_EQ(ReadBytes(file()), kAnnCyBobFile);
    EXPECT_EQ(Rows(window()), AnnCyBobRows());
    // The table is neither cleared nor read again, so the unsaved entry survives, while row 0
    // still shows "Ann " because no fill ran.
    EXPECT_EQ(state.HighScores[0].Name, "Unsaved");
    EXPECT_EQ(state.HighScores[1].Name, "Cy ");
}

TEST_F(HighScoreWindowTest, ClearScoresNeverReplacesWhatIsNoFile)
{
    // A FIFO would block a writer that opened it; a link to a device would
    // have the device node replaced by a file.
    const std::filesystem::path fifo = folder.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    // The window from the first round stays open, so the second round clears through the same one.
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "a link to a FIFO" : "a FIFO");
        std::filesystem::remove(file());
        if (throughLink)
            std::filesystem::create_symlink(fifo, file());
        else
            ASSERT_EQ(::mkfifo(file().c_str(), 0666), 0);
        // Lets each round count its own message.
        dialogs.messages.clear();
        board.ShowHighScores();
        window().cmdClear().click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].text.find(file().string()), std::string::npos);
        // symlink_status looks at the path itself. A check that followed the link would report a
        // FIFO in the second round and could not tell whether the link was still there.
        EXPECT_EQ(std::filesystem::symlink_status(file()).type(),
            throughLink ? std::filesystem::file_type::symlink : std::filesystem::file_type::fifo);
        // The FIFO behind the link must be untouched as well, not only the link.
        EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
    }
}

TEST_F(HighScoreWindowTest, AddHighScoreThatCannotWriteTellsThePlayer)
{
    // A second board on the same state and dialogs, pointed at a folder that was never made, so
    // its save cannot succeed.
    HighScoreBoard nowhere(state, dialogs, pictures, folder.path() / "no such folder");
    state.Score = 525;
    state.CurrentLevel = 3;
    dialogs.answers = {"Cy"};
    nowhere.AddHighScore();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Morvella");
    const std::string unsaved = records::TopScoresPath(folder.path() / "no such folder").string();
    EXPECT_NE(dialogs.messages[0].text.find(unsaved), std::string::npos) << dialogs.messages[0].text;
    // No blank after the name here: the entry holds the answer as given, and the blank appears
    // only once a name has been read back from the file.
    EXPECT_EQ(state.HighScores[0].Name, "Cy") << "the table keeps the new entry";
    EXPECT_EQ(state.HighScores[0].Score, 525);
}

TEST_F(HighScoreWindowTest, TheGameOverRoadThroughTheScoreKeeper)
{
    // The calls go through the base interface, while the fixture's board still gives access to the
    // window.
    game::ScoreKeeper& keeper = board;
    struct Case {
        const char* what;
        std::int32_t score;
        std::size_t prompts;
        Row top;
    };
    // A first run: no file yet. Then a score that enters and one that does not.
    const Case cases[] = {
        {"a score that enters", 525, 1, {"Cy ", "3", "525"}},
        {"a score that beats no entry", 0, 1, {"Cy ", "3", "525"}},
    };
    // One answer is enough for both rounds: 525 enters the table and asks for a name, 0 only
    // equals the lowest entries and asks nothing. The expected prompt count is a running total, so
    // it stays at 1.
    dialogs.answers = {"Cy"};
    state.CurrentLevel = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.Score = c.score;
        // The order matters: adding writes the file, loading reads it back and fills the window,
        // and showing then only brings that window up. The file from this step is why the first
        // run's load succeeds.
        keeper.AddHighScore();
        keeper.LoadHighScores();
        keeper.ShowHighScores();
        EXPECT_EQ(dialogs.prompts.size(), c.prompts);
        ASSERT_TRUE(board.windowExists());
        EXPECT_TRUE(window().isVisible());
        EXPECT_EQ(Rows(window())[0], c.top);
        EXPECT_EQ(Rows(window())[1], Row("None ", "0", "0"));
    }
    EXPECT_TRUE(dialogs.messages.empty());
    // One entry and nine cleared ones: the second round left the file as the first wrote it.
    EXPECT_EQ(ReadBytes(file()), "Cy 3 525\r\n" + Repeat("None 0 0\r\n", 9));
}

TEST_F(HighScoreWindowTest, WindowLayoutCaptionsColoursAndFont)
{
    board.ShowHighScores();
    HighScoreWindow& w = window();
    EXPECT_EQ(w.windowTitle(), "High Scores");
    EXPECT_EQ(w.size(), QSize(449, 321));
    // Equal minimum and maximum sizes leave no room for resizing.
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "fixed single border";
    EXPECT_FALSE(w.windowFlags()
        & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowMaximizeButtonHint))
        << "no control box";
    // Centred when created, give or take the window frame.
    const QPoint offCentre = w.geometry().center() - w.screen()->availableGeometry().center();
    EXPECT_LE(std::abs(offCentre.x()), 4);
    EXPECT_LE(std::abs(offCentre.y()), 4);

    struct Text {
        QString name;
        QString text;
        QRect place;
        bool border;
    };
    std::vector<Text> labels {
        {"Label1", "Name:", {8, 8, 209, 33}, false},
        {"Label2", "Level:", {224, 8, 81, 41}, false},
        {"Label3", "Score:", {312, 8, 129, 41}, false},
    };
    // Rows are 24 pixels apart and 20 high, leaving gaps of 4. Row 9 starts at 32 + 216 = 248 and
    // ends at 268, above the buttons at 288.
    for (int i = 0; i < records::kHighRows; ++i) {
        const int top = 32 + 24 * i;
        const QString n = QString::number(i);
        labels.push_back({"lblName" + n, "", {8, top, 209, 20}, true});
        labels.push_back({"lblLevel" + n, "", {224, top, 81, 20}, true});
        labels.push_back({"lblScore" + n, "", {312, top, 129, 20}, true});
    }
    for (const Text& t : labels) {
        SCOPED_TRACE(t.name.toStdString());
        // Finds labels by object name, so these names are part of what the window has to keep.
        const auto* label = w.findChild<QLabel*>(t.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), t.text);
        EXPECT_EQ(label->geometry(), t.place);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0xFF, 0));
        EXPECT_FALSE(label->autoFillBackground()) << "the star field shows through";
        EXPECT_TRUE(label->font().bold());
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 9.75);
        EXPECT_TRUE(label->alignment() & Qt::AlignLeft);
        // Both sides are truth values: any frame shape counts as a border, and the three headings
        // must have none.
        EXPECT_EQ(label->frameShape() != QFrame::NoFrame, t.border);
    }
    // Ties the index of the accessors to the number in the object names, here from the middle and
    // the end of the range.
    EXPECT_EQ(&w.lblName(3), w.findChild<QLabel*>("lblName3"));
    EXPECT_EQ(&w.lblScore(9), w.findChild<QLabel*>("lblScore9"));

    EXPECT_EQ(w.cmdClear().objectName(), "cmdClear");
    EXPECT_EQ(w.cmdClear().text(), "Clear Scores");
    EXPECT_EQ(w.cmdClear().geometry(), QRect(8, 288, 89, 25));
    EXPECT_EQ(w.cmdOk().objectName(), "cmdOk");
    EXPECT_EQ(w.cmdOk().text(), "&Ok");
    EXPECT_EQ(w.cmdOk().geometry(), QRect(376, 288, 65, 25));
    EXPECT_TRUE(w.cmdOk().isDefault());
    EXPECT_FALSE(w.cmdClear().isDefault());
    EXPECT_EQ(w.cmdOk().nextInFocusChain(), &w.cmdClear()) << "Ok comes before Clear Scores";
}

TEST_F(HighScoreWindowTest, StarFieldIsTiledOverTheKeptImageBehindTheControls)
{
    board.ShowHighScores();
    HighScoreWindow& w = window();

    platform::Surface expected(records::kHighClientWidth, records::kHighClientHeight);
    // The picture is tiled for the outer size of the window, frame included, and not just for the
    // client area that the image covers.
    game::TileBackground(expected, platform::outerSize({449, 321}, false), pictures.picBack);
    EXPECT_TRUE(w.keptImage() == expected);
    // Tiles are 411 pixels wide: the second column starts with the picture's first.
    EXPECT_EQ(w.keptImage().pixel(411, 0), pictures.picBack.pixel(0, 0));
    EXPECT_EQ(w.keptImage().pixel(0, 0), pictures.picBack.pixel(0, 0));

    // What the window shows where no control lies is the kept image.
    const QImage shown = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage kept = platform::asImage(w.keptImage());
    // Points clear of labels, buttons and separator: x 444 and 445 lie right of the controls,
    // which end at 441; x 220 lies between the name column, ending at 217, and the level column at
    // 224; (150, 316) lies between the two buttons.
    for (const QPoint at : {QPoint(444, 4), QPoint(220, 100), QPoint(445, 300), QPoint(150, 316)})
        EXPECT_EQ(shown.pixel(at), kept.pixel(at)) << at.x() << "," << at.y();
    // And the separator lies over it.
    EXPECT_EQ(QColor(shown.pixel(100, 280)), QColor(0x80, 0x80, 0x80));
    // The separator has two tones, grey at y 280 and white two pixels lower.
    EXPECT_EQ(QColor(shown.pixel(100, 282)), QColor(Qt::white));
}

} // namespace
