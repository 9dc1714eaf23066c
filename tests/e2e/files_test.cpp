// The game's files as a player's machine may hold them: a program folder
// whose name is no valid UTF-8, started from somewhere else, and a save that
// runs into a file-size limit.

#include "tests/e2e/endtoend.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using e2e::EndToEnd;
using e2e::kCleared;
using e2e::Pause;
using e2e::ReadFile;
using e2e::WriteFile;

const char* const kSettings = "[options]\r\nsound=0\r\nenemy=0\r\nplayer=0\r\n[Level]\r\nlevel=3\r\n";

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().native());
    std::sort(names.begin(), names.end());
    return names;
}

// Opens the options, ticks "Play Sounds" and presses "&Ok".
void TickSoundAndOk(const e2e::XServer& x, const QString& main)
{
    x.key(main, "ctrl+o");
    const auto options = x.waitForWindow("Options");
    ASSERT_TRUE(options);
    x.click(*options, {8 + 8, 15 + 9});
    x.key(*options, "Return");
    EXPECT_TRUE(x.waitForNoWindow("Options"));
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

    x.key(main, "alt+f e");
    EXPECT_FALSE(latin.running(3000ms));
    EXPECT_TRUE(latin.output().isEmpty()) << latin.output().toStdString();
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
    x.key(main, "alt+f h");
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

    x.key(main, "alt+f e");
    EXPECT_FALSE(game.running(3000ms));
    EXPECT_TRUE(game.output().isEmpty()) << game.output().toStdString();
}

} // namespace
