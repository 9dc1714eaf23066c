// The game's files as a player's machine may hold them: a program folder
// whose name is no valid UTF-8, started from somewhere else, a save that
// runs into a file-size limit, and a table that belongs to someone else or
// that another copy of the game is saving.

#include "tests/e2e/endtoend.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using e2e::EndToEnd;
using e2e::kCleared;
using e2e::Pause;
using e2e::ReadFile;
using e2e::SaveScreenshot;
using e2e::WriteFile;

// The CRLF line ends matter: the tests compare the settings file byte for byte, with this text
// after a failed save and with the same text but sound=1 after a good one.
const char* const kSettings = "[options]\r\nsound=0\r\nenemy=0\r\nplayer=0\r\n[Level]\r\nlevel=3\r\n";

// Lists files and folders alike, one level deep, so comparing the result with a full list also
// proves that nothing else was left behind.
std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().native());
    // A directory is read in no set order. Sorting is by byte, capitals first, so expected lists
    // put "TopScores.dat" before "morvella".
    std::sort(names.begin(), names.end());
    return names;
}

// Opens the options, ticks "Play Sounds" and presses "&Ok".
void TickSoundAndOk(const e2e::XServer& x, const QString& main)
{
    x.key(main, "ctrl+o");
    // A failed ASSERT returns from this helper only; the calling test goes on.
    const auto options = x.waitForWindow("Options");
    ASSERT_TRUE(options);
    x.click(*options, {8 + 8, 15 + 9});
    x.key(*options, "Return");
    EXPECT_TRUE(x.waitForNoWindow("Options"));
}

// Presses "Clear Scores" in the high-score window; the message box that
// follows, if findBox finds one within two seconds.
std::optional<QString> ClearScores(
    const e2e::XServer& x, const QString& main, const std::function<std::optional<QString>()>& findBox)
{
    x.menu(main, "alt+f h");
    const auto high = x.waitForWindow("High Scores");
    if (!high)
        return std::nullopt;
    x.click(*high, {8 + 44, 288 + 12});
    std::optional<QString> box;
    for (int i = 0; i < 40 && !box; ++i) {
        Pause(50ms);
        box = findBox();
    }
    return box;
}

struct Owner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    // Compares all three fields, so a single check covers user, group and permissions.
    bool operator==(const Owner&) const = default;
};

Owner OwnerOf(const std::filesystem::path& file)
{
    // Zeroed first: if stat fails, the result is {0, 0, 0}, which equals neither owner the tests
    // expect, as both have a mode other than 0.
    struct stat status {};
    ::stat(file.c_str(), &status);
    // The mask drops the file-type bits: a regular file's 0100640 becomes 0640.
    return {status.st_uid, status.st_gid, status.st_mode & 07777};
}

// Gives no value unless the test runs as root and both names exist. Giving files away and starting
// the game as another user need root, so callers skip on an empty result.
std::optional<Owner> Nobody(mode_t mode)
{
    const passwd* user = ::getpwnam("nobody");
    const group* group = ::getgrnam("nogroup");
    if (::geteuid() != 0 || user == nullptr || group == nullptr)
        return std::nullopt;
    return Owner {user->pw_uid, group->gr_gid, mode};
}

TEST_F(EndToEnd, ClearScoresAsRootKeepsTheOwnersFileAndAnotherCopysSave)
{
    const std::optional<Owner> users = Nobody(0640);
    if (!users)
        GTEST_SKIP() << "needs root and the user nobody";
    WriteFile(file("morvella.ini"), kSettings);
    WriteFile(file("TopScores.dat"), "Ann 4 700\r\n");
    ASSERT_EQ(::chown(file("TopScores.dat").c_str(), users->uid, users->gid), 0);
    ASSERT_EQ(::chmod(file("TopScores.dat").c_str(), users->mode), 0);
    // Another copy of the game, still writing its save, holds its temporary
    // file locked; this test is that copy. A killed save left the other.
    const std::filesystem::path inProgress = file("TopScores.dat.saving-AbCdEf");
    const int locked = ::open(inProgress.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(locked, 0);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);
    WriteFile(file("TopScores.dat.saving-XyZ123"), "half");
    const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file("TopScores.dat.saving-XyZ123").c_str(), anHourAgo, 0), 0);

    const QString main = startToMainWindow(false);
    ASSERT_FALSE(main.isEmpty());
    const std::optional<QString> box = ClearScores(x, main, [&] { return otherWindow(main); });
    EXPECT_FALSE(box) << "the table was cleared without a word";
    ::close(locked);

    EXPECT_EQ(ReadFile(file("TopScores.dat")), kCleared);
    EXPECT_TRUE(OwnerOf(file("TopScores.dat")) == *users) << "its owner can still read their table";
    EXPECT_EQ(Names(folder.path()),
        (std::vector<std::string> {"TopScores.dat", "TopScores.dat.saving-AbCdEf", "morvella", "morvella.ini"}));

    expectCleanExit(main);
}

TEST_F(EndToEnd, ClearScoresAsAnotherUserLeavesATableTheyMayNotWriteAndSaysSo)
{
    const std::optional<Owner> nobody = Nobody(0700);
    if (!nobody)
        GTEST_SKIP() << "needs root and the user nobody";
    // Whatever nobody is handed lies where nobody may reach it; the checkout
    // may be in a folder that only root may enter, so the sanitizers'
    // suppressions come along into nobody's runtime folder.
    using testing_support::TempFolder;
    const TempFolder programFolder(TempFolder::For::AnyUser);
    const TempFolder runtime(TempFolder::For::AnyUser);
    const auto in = [&](const char* name) { return programFolder.path() / name; };
    e2e::Game asNobody {x, programFolder.path()};
    // A folder of nobody's own, with a table of root's that nobody may only read.
    ASSERT_EQ(::chown(programFolder.path().c_str(), nobody->uid, nobody->gid), 0);
    WriteFile(in("morvella.ini"), kSettings);
    ASSERT_EQ(::chmod(in("morvella.ini").c_str(), 0644), 0);
    WriteFile(in("TopScores.dat"), "Ann 4 700\r\n");
    ASSERT_EQ(::chmod(in("TopScores.dat").c_str(), 0444), 0);
    ASSERT_EQ(::chown(runtime.path().c_str(), nobody->uid, nobody->gid), 0);
    QProcessEnvironment environment = e2e::SanitizerOptionsIn(runtime.path());
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
    environment.insert("HOME", QString::fromStdString(runtime.path().string()));
    asNobody.setEnvironment(environment);

    ASSERT_TRUE(asNobody.start({{}, {}, {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"}}));
    const auto splash = x.waitForWindow("Morvella");
    ASSERT_TRUE(splash);
    const QString main = passSplash(*splash);
    ASSERT_FALSE(main.isEmpty());
    const std::optional<QString> box = ClearScores(x, main, [&] { return otherWindow(main); });
    ASSERT_TRUE(box) << "a message box tells of the refused save";
    x.key(*box, "Return");
    Pause(300ms);
    EXPECT_TRUE(asNobody.running());

    EXPECT_EQ(ReadFile(in("TopScores.dat")), "Ann 4 700\r\n");
    EXPECT_TRUE(OwnerOf(in("TopScores.dat")) == (Owner {0, 0, 0444}));
    EXPECT_EQ(Names(programFolder.path()), (std::vector<std::string> {"TopScores.dat", "morvella", "morvella.ini"}))
        << "no temporary file is left";

    expectCleanExit(main, asNobody);
}

TEST_F(EndToEnd, AProgramFolderNamedInLatin1IsTheOneReadAndWritten)
{
    const std::filesystem::path latin1 = folder.path() / "caf\xE9";
    const std::filesystem::path elsewhere = folder.path() / "elsewhere";
    std::filesystem::create_directory(latin1);
    std::filesystem::create_directory(elsewhere);
    WriteFile(latin1 / "morvella.ini", kSettings);
    WriteFile(latin1 / "TopScores.dat", kCleared);

    e2e::Game latin {x, latin1};
    ASSERT_TRUE(latin.start({folder.path() / "morvella-link", elsewhere, {}}));
    const auto splash = x.waitForWindow("Morvella");
    ASSERT_TRUE(splash);
    const QString main = passSplash(*splash);
    ASSERT_FALSE(main.isEmpty());
    EXPECT_TRUE(x.findWindows("Error: 1").isEmpty() && x.findWindows("Error: 3").isEmpty()
        && x.findWindows("Error: 5").isEmpty())
        << "both files were found";

    TickSoundAndOk(x, main);
    EXPECT_EQ(ReadFile(latin1 / "morvella.ini"), "[options]\r\nsound=1\r\nenemy=0\r\nplayer=0\r\n[Level]\r\nlevel=3\r\n");
    EXPECT_TRUE(Names(elsewhere).empty()) << "nothing in the working folder";
    EXPECT_EQ(Names(latin1), (std::vector<std::string> {"TopScores.dat", "morvella", "morvella.ini"}));

    expectCleanExit(main, latin);
}

TEST_F(EndToEnd, AFileSizeLimitFailsTheSaveAndNotTheGame)
{
    WriteFile(file("morvella.ini"), kSettings);
    WriteFile(file("TopScores.dat"), "Ann 4 700\r\n");
    ASSERT_TRUE(game.start({{}, {}, {"prlimit", "--fsize=0"}}));
    const auto splash = x.waitForWindow("Morvella");
    ASSERT_TRUE(splash);
    const QString main = passSplash(*splash);
    ASSERT_FALSE(main.isEmpty());

    // The settings write fails without a word, as a full disk would.
    TickSoundAndOk(x, main);
    Pause(300ms);
    ASSERT_TRUE(game.running()) << "the limit must not end the game";
    EXPECT_EQ(ReadFile(file("morvella.ini")), kSettings);

    // Clearing the table says that it could not.
    x.menu(main, "alt+f h");
    const auto high = x.waitForWindow("High Scores");
    ASSERT_TRUE(high);
    x.click(*high, {8 + 44, 288 + 12});
    std::optional<QString> box;
    for (int i = 0; i < 100 && !box; ++i) {
        Pause(50ms);
        box = otherWindow(main);
    }
    ASSERT_TRUE(box) << "a message box tells of the failed save";
    x.key(*box, "Return");
    Pause(300ms);
    EXPECT_TRUE(game.running());
    EXPECT_EQ(ReadFile(file("TopScores.dat")), "Ann 4 700\r\n");
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string> {"TopScores.dat", "morvella", "morvella.ini"}))
        << "no temporary file is left";

    expectCleanExit(main);
}

// A top-scores file whose line 2 is the given one. Lines 1 and 3 to 9 hold
// scores no game reaches; line 10 the lowest there is, so that any game
// enters there and lines 1 to 9 stay where they are.
std::string AroundLineTwo(const std::string& lineTwo)
{
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on a literal
    // added in front of a temporary string.
    std::string text = "Ann 4 2000000000\r\n";
    text.append(lineTwo).append("\r\n");
    for (int i = 3; i <= 9; ++i) {
        const std::string number = std::to_string(i);
        text.append("P").append(number).append(" ").append(number).append(" ");
        text.append(std::to_string(2000000000 - i)).append("\r\n");
    }
    return text + "P10 10 -2147483648\r\n";
}

bool HasGreenText(const QImage& row)
{
    for (int y = 0; y < row.height(); ++y) {
        for (int x = 0; x < row.width(); ++x) {
            const QColor c = row.pixelColor(x, y);
            if (c.green() > 150 && c.red() < 100 && c.blue() < 100)
                return true;
        }
    }
    return false;
}

// The high-score window's ten rows, opened from the main window, as shown;
// the whole window is kept for review under the name given.
std::vector<QImage> HighScoreRows(const e2e::XServer& x, const QString& main, const std::string& screenshot)
{
    x.menu(main, "alt+f h");
    const auto high = x.waitForWindow("High Scores");
    if (!high)
        return {};
    // Mapped is not yet painted: the picture counts once the heading "Name:"
    // shows (where the main window behind has nothing green) and it holds still.
    QImage shot = x.screenshot(*high);
    for (int i = 0; i < 100; ++i) {
        Pause(50ms);
        const QImage next = x.screenshot(*high);
        if (next == shot && HasGreenText(shot.copy(8, 8, 209, 24)))
            break;
        shot = next;
    }
    SaveScreenshot(shot, screenshot);
    x.key(*high, "Return");
    EXPECT_TRUE(x.waitForNoWindow("High Scores"));
    // Rows 24 pixels apart from y = 32, each 20 high, across the window.
    std::vector<QImage> rows;
    for (int row = 0; row < 10; ++row)
        rows.push_back(shot.copy(0, 32 + 24 * row, shot.width(), 20));
    return rows;
}

TEST_F(EndToEnd, AnOverlongLineTwoCostsOnlyItsOwnNameInTheWindowAndInTheSave)
{
    const char* const settings = "[options]\r\nsound=0\r\nenemy=0\r\nplayer=1\r\n[Level]\r\nlevel=20\r\n";
    const std::string figures = " 2 1999999998";

    // The rows as a table with a short line 2 shows them.
    std::vector<QImage> asWritten;
    {
        const testing_support::TempFolder other;
        WriteFile(other.path() / "morvella.ini", settings);
        WriteFile(other.path() / "TopScores.dat", AroundLineTwo("Bob" + figures));
        e2e::Game reference {x, other.path()};
        ASSERT_TRUE(reference.start());
        const auto splash = x.waitForWindow("Morvella");
        ASSERT_TRUE(splash);
        const QString main = passSplash(*splash);
        ASSERT_FALSE(main.isEmpty());
        asWritten = HighScoreRows(x, main, "high-scores-short-line-2");
        expectCleanExit(main, reference);
    }
    ASSERT_EQ(asWritten.size(), 10u);
    for (std::size_t row = 0; row < 10; ++row)
        EXPECT_TRUE(HasGreenText(asWritten[row])) << "row " << row << " of the reference shows its entry";

    const std::size_t lineTwo = 1400 * 1024;
    const std::string file = AroundLineTwo(std::string(lineTwo - figures.size(), 'x') + figures);
    WriteFile(this->file("morvella.ini"), settings);
    WriteFile(this->file("TopScores.dat"), file);
    const QString main = startToMainWindow(false);
    ASSERT_FALSE(main.isEmpty());
    const std::vector<QImage> shown = HighScoreRows(x, main, "high-scores-overlong-line-2");
    ASSERT_EQ(shown.size(), 10u);
    for (std::size_t row = 0; row < 10; ++row) {
        if (row == 1)
            EXPECT_TRUE(shown[row] != asWritten[row]) << "row 1 shows its own long name";
        else
            EXPECT_TRUE(shown[row] == asWritten[row]) << "row " << row << " as written";
    }

    // A game over enters the table at row 10 and writes the rows above it back.
    const auto prompt = playToTheNamePrompt(main);
    ASSERT_TRUE(prompt) << "any score beats the lowest there is";
    x.type(*prompt, "Ace");
    x.key(*prompt, "Return");
    const auto high = x.waitForWindow("High Scores");
    ASSERT_TRUE(high);
    x.key(*high, "Return");
    EXPECT_TRUE(x.waitForNoWindow("High Scores"));

    const std::string saved = ReadFile(this->file("TopScores.dat"));
    const std::string kept = AroundLineTwo(std::string(128 * 1024, 'x') + figures);
    const std::size_t lastLine = kept.rfind("P10 ");
    EXPECT_EQ(saved.substr(0, lastLine), kept.substr(0, lastLine)) << "rows 1 to 9 kept, row 2 with its figures";
    EXPECT_TRUE(QRegularExpression(R"(^Ace [0-9]+ -?[0-9]+\r\n$)")
                    .match(QString::fromStdString(saved.substr(std::min(lastLine, saved.size()))))
                    .hasMatch())
        << saved.substr(std::min(lastLine, saved.size()));

    expectCleanExit(main);
}

} // namespace
