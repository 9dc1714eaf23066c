/*
 * Checks how settings are read from and written to the ini file, working on real files in
 * temporary folders. Values are read one at a time as text and converted afterwards, while
 * WriteSettings stores all four in one replacement of the file. The write tests compare whole
 * files byte by byte, because lines that are not settings have to survive. The last ones make the
 * write fail and check that what was there before is still in place.
 */
#include "records/settings.h"

#include "game/gamestate.h"
#include "platform/numbers.h"
#include "tests/records/testfiles.h"
#include "tests/support/fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using records::ReadIni;
using records::SettingsPath;
using records::WriteIni;
using records::WriteSettings;
using records_testing::ReadBytes;
using records_testing::WriteBytes;

// What the start-up sequence does with the file: one value at a time, a value
// that does not convert leaving its variable as it was.
void ReadSettingsAtStartUp(game::GameState& state, const std::filesystem::path& file)
{
    // A missing file, section or key reads as empty text, which converts to no flag, so the
    // variable keeps its default.
    if (const std::optional<bool> flag = platform::ToFlag(ReadIni("options", "enemy", file)))
        state.EnemyCollisions = *flag;
    if (const std::optional<bool> flag = platform::ToFlag(ReadIni("options", "sound", file)))
        state.SoundOn = *flag;
    if (const std::optional<bool> flag = platform::ToFlag(ReadIni("options", "player", file)))
        state.PlayerCollisions = *flag;
    // Asks for "level" although WriteSettings names a new section "[Level]". This works because
    // section and key names are matched without regard to case.
    if (const std::optional<std::int16_t> level = platform::ToInt16(ReadIni("level", "level", file)))
        state.StartLevel = *level;
}

TEST(SettingsPath, IsTheIniFileInTheProgramsFolder)
{
    EXPECT_EQ(SettingsPath("/opt/morvella"), std::filesystem::path("/opt/morvella/morvella.ini"));
}

struct StartUpCase {
    const char* what;
    const char* file; // nullptr: no file at all
    bool sound;
    bool enemy;
    bool player;
    std::int16_t level;
};

TEST(ReadIni, GivesTheStartUpSequenceWhatTheFileHolds)
{
    // Halves round to the even number, so 2.5 gives 2 but 3.5 gives 4. 32768 is one too many for
    // sixteen bits and leaves the level at 0. 25 is passed on as it is, since reading does not
    // limit the level to the range of the options bar.
    const StartUpCase cases[] = {
        {"1, 0, 1 and 7", "[options]\r\nsound=1\r\nenemy=0\r\nplayer=1\r\n[Level]\r\nlevel=7\r\n", true, false, true,
            7},
        {"names in other cases", "[OPTIONS]\r\nSound=1\r\nEnemy=1\r\nPLAYER=1\r\n[LEVEL]\r\nLevel=3\r\n", true, true,
            true, 3},
        {"2 is true", "[options]\r\nsound=2\r\n", true, false, false, 0},
        {"empty value", "[options]\r\nsound=\r\n", false, false, false, 0},
        {"a word", "[options]\r\nsound=on\r\nenemy=true\r\n", false, false, false, 0},
        {"level 2.5", "[Level]\r\nlevel=2.5\r\n", false, false, false, 2},
        {"level 3.5", "[Level]\r\nlevel=3.5\r\n", false, false, false, 4},
        {"level above 32767", "[Level]\r\nlevel=32768\r\n", false, false, false, 0},
        {"level no number", "[Level]\r\nlevel=high\r\n", false, false, false, 0},
        {"level 25 kept", "[Level]\r\nlevel=25\r\n", false, false, false, 25},
        {"level 0", "[Level]\r\nlevel=0\r\n", false, false, false, 0},
        {"only player", "[options]\r\nplayer=1\r\n", false, false, true, 0},
        {"level under options only", "[options]\r\nlevel=5\r\n", false, false, false, 0},
        {"empty file", "", false, false, false, 0},
        {"no file", nullptr, false, false, false, 0},
    };
    for (const StartUpCase& c : cases) {
        testing_support::TempFolder folder;
        const std::filesystem::path file = SettingsPath(folder.path());
        // An empty text still creates a file; only a null pointer leaves the folder without one.
        if (c.file != nullptr)
            WriteBytes(file, c.file);
        game::GameState state;
        ReadSettingsAtStartUp(state, file);
        EXPECT_EQ(state.SoundOn, c.sound) << c.what;
        EXPECT_EQ(state.EnemyCollisions, c.enemy) << c.what;
        EXPECT_EQ(state.PlayerCollisions, c.player) << c.what;
        EXPECT_EQ(state.StartLevel, c.level) << c.what;
    }
}

TEST(ReadIni, CutsLongValuesToTheirFirst254Characters)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = SettingsPath(folder.path());
    std::string value300;
    // The letters run through the alphabet, so a value cut from the wrong end or at the wrong
    // place would not match. The two values after it cover the border: 254 characters stay whole
    // and 255 lose the last.
    for (int i = 0; i < 300; ++i)
        value300 += static_cast<char>('a' + i % 26);
    const std::string value254(254, 'x');
    WriteBytes(file, "[s]\r\nlong=" + value300 + "\r\nexact=" + value254 + "\r\njustover=" + value254 + "y\r\n");

    EXPECT_EQ(ReadIni("s", "long", file), value300.substr(0, 254));
    EXPECT_EQ(ReadIni("s", "exact", file), value254);
    EXPECT_EQ(ReadIni("s", "justover", file), value254);
}

TEST(WriteSettings, WritesANewFileInTheFixedOrder)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = SettingsPath(folder.path());

    ASSERT_TRUE(WriteSettings(true, false, true, 1, file));
    EXPECT_EQ(ReadBytes(file), "[options]\r\nsound=1\r\nenemy=0\r\nplayer=1\r\n[Level]\r\nlevel=1\r\n");

    // The second write finds all four keys and changes them in place, so the file must not grow a
    // second set.
    ASSERT_TRUE(WriteSettings(false, true, false, 20, file));
    EXPECT_EQ(ReadBytes(file), "[options]\r\nsound=0\r\nenemy=1\r\nplayer=0\r\n[Level]\r\nlevel=20\r\n");

    game::GameState state;
    ReadSettingsAtStartUp(state, file);
    EXPECT_FALSE(state.SoundOn);
    EXPECT_TRUE(state.EnemyCollisions);
    EXPECT_FALSE(state.PlayerCollisions);
    EXPECT_EQ(state.StartLevel, 20);
}

TEST(WriteSettings, KeepsEveryForeignLineByteForByte)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = SettingsPath(folder.path());
    const std::string before =
        "; written by hand\r\n"
        "[Display]\r\n"
        "width = 800\r\n"
        "\r\n"
        "[OPTIONS]\r\n"
        "  Sound =  0 ; off for now\r\n"
        "volume=11\r\n"
        "\r\n"
        "; the level\n"
        "[level]\r\n"
        "\tLEVEL\t=\t12\r\n"
        "[Keys]\r\n"
        "fire=space";
    WriteBytes(file, before);

    ASSERT_TRUE(WriteSettings(true, false, true, 1, file));
    // The key's spelling and the spacing around the equals sign stay, but the note after the old
    // sound value goes with that value. The missing enemy and player lines follow volume=11, the
    // section's last entry, and so come before the blank line. The last line still has no line
    // end.
    EXPECT_EQ(ReadBytes(file),
        "; written by hand\r\n"
        "[Display]\r\n"
        "width = 800\r\n"
        "\r\n"
        "[OPTIONS]\r\n"
        "  Sound =  1\r\n"
        "volume=11\r\n"
        "enemy=0\r\n"
        "player=1\r\n"
        "\r\n"
        "; the level\n"
        "[level]\r\n"
        "\tLEVEL\t=\t1\r\n"
        "[Keys]\r\n"
        "fire=space");
}

// Files renamed into a folder while it watches, as a save's replacement does.
class RenameCounter {
public:
    explicit RenameCounter(const std::filesystem::path& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO);
    }
    ~RenameCounter() { ::close(m_fd); }
    // A copy would close the same descriptor a second time.
    RenameCounter(const RenameCounter&) = delete;
    RenameCounter& operator=(const RenameCounter&) = delete;

    // Reading uses the events up, so a second call counts only the renames since the first.
    int count()
    {
        // Events are read in place from this buffer, so it needs their alignment.
        alignas(inotify_event) char buffer[4096];
        int renames = 0;
        for (ssize_t got; (got = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                renames += (event->mask & IN_MOVED_TO) != 0 ? 1 : 0;
                // Events differ in length: len bytes holding the file name follow the fixed part,
                // and the next event starts after them.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return renames;
    }

private:
    int m_fd;
};

TEST(WriteSettings, ReplacesTheFileOnceForAllFour)
{
    const char* const files[] = {
        nullptr, // none yet
        "",
        "[options]\r\nsound=0\r\nenemy=1\r\nplayer=0\r\n[Level]\r\nlevel=3\r\n",
        "; mine\n[Level]\nlevel=3\n",
    };
    for (const char* before : files) {
        testing_support::TempFolder folder;
        const std::filesystem::path file = SettingsPath(folder.path());
        if (before != nullptr)
            WriteBytes(file, before);
        // Created after the starting file is written, so that only what WriteSettings does is
        // counted. One rename for four values means that a reader finds either the old set or the
        // new one, never a mixture.
        RenameCounter renames(folder.path());

        ASSERT_TRUE(WriteSettings(true, false, true, 7, file));
        EXPECT_EQ(renames.count(), 1) << (before ? before : "no file");
        EXPECT_EQ(ReadIni("options", "sound", file), "1");
        EXPECT_EQ(ReadIni("options", "enemy", file), "0");
        EXPECT_EQ(ReadIni("options", "player", file), "1");
        EXPECT_EQ(ReadIni("level", "level", file), "7");
    }
}

TEST(WriteIni, FailsWhenTheFolderCannotHoldTheFile)
{
    testing_support::TempFolder folder;
    // An ordinary file stands where the folder should be, so no file can be created below it. Its
    // content must also survive the attempt.
    const std::filesystem::path notAFolder = folder.path() / "program";
    WriteBytes(notAFolder, "x");

    EXPECT_FALSE(WriteIni("options", "sound", "1", SettingsPath(notAFolder)));
    EXPECT_FALSE(WriteSettings(true, true, true, 3, SettingsPath(notAFolder)));
    EXPECT_EQ(ReadBytes(notAFolder), "x");
}

TEST(WriteIni, ASettingsFileThatIsNoFileIsNeitherReadNorReplaced)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = SettingsPath(folder.path());
    // Opening a named pipe normally waits for the other end, which would hang the program here.
    ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);

    // Neither may wait for a writer or a reader at the other end.
    EXPECT_EQ(ReadIni("options", "sound", file), "");
    EXPECT_FALSE(WriteSettings(true, false, true, 3, file));
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), std::filesystem::file_type::fifo);
    // The pipe is the folder's single entry, so the refused save left no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(WriteIni, ASettingsFileOfAnySizeKeepsEveryOtherByte)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = SettingsPath(folder.path());
    // A million blank lines, in every line-end style, around the entries.
    const std::string blank(1'000'000, '\n');
    // The entries end in CR LF, a lone CR and a lone LF. In "sound=0   " only the digit is
    // replaced, and the three blanks after it stay.
    const std::string before = blank + "[options]\r\nsound=0   \rplayer=1\n" + blank + "[Level]\rlevel=3" + blank;
    WriteBytes(file, before);

    EXPECT_EQ(ReadIni("options", "player", file), "1");
    ASSERT_TRUE(WriteSettings(true, false, true, 7, file));
    // The new key follows the section's last entry, ended like the file's first line.
    const std::string after = blank + "[options]\r\nsound=1   \rplayer=1\nenemy=0\n" + blank + "[Level]\rlevel=7" + blank;
    // Not EXPECT_EQ: on a mismatch, its diff of two such texts would take gigabytes.
    EXPECT_TRUE(ReadBytes(file) == after);
    EXPECT_EQ(ReadIni("options", "enemy", file), "0");
    EXPECT_EQ(ReadIni("level", "level", file), "7");
}

TEST(WriteIni, AWriteThatFailsHalfwayLeavesThePreviousFile)
{
    testing_support::TempFolder folder;
    const std::filesystem::path file = SettingsPath(folder.path());
    const std::string before = "[options]\r\nsound=0\r\nenemy=0\r\nplayer=0\r\n[Level]\r\nlevel=3\r\n";
    WriteBytes(file, before);

    {
        // In a block of its own, so that the limit object is destroyed before the files are
        // checked.
        const records_testing::FileSizeLimit limit(8);
        EXPECT_FALSE(WriteSettings(true, true, true, 9, file));
    }
    EXPECT_EQ(ReadBytes(file), before);
    // One entry means that the half-written replacement was removed as well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

} // namespace
