// The real program under a real X server, played through the keyboard and
// the mouse like a player would, each test in a program folder of its own.

#include "tests/e2e/endtoend.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using e2e::EndToEnd;
using e2e::kCleared;
using e2e::Pause;
using e2e::ReadFile;
using e2e::RedInShotsPanel;
using e2e::SaveScreenshot;
using e2e::WriteFile;

// Neither settings nor top scores are in place here, yet the only box the test waits for is the
// one for the scores. It answers that box first and the start-up window second.
TEST_F(EndToEnd, FirstRunReportsTheMissingTopScoresAndOpensTheMainWindow)
{
    ASSERT_TRUE(game.start());
    const auto splash = x.waitForWindow("Morvella");
    ASSERT_TRUE(splash);
    EXPECT_EQ(x.geometry(*splash).size(), QSize(346, 140));
    const auto box = x.waitForWindow("Error: 3");
    ASSERT_TRUE(box);
    SaveScreenshot(x.screenshot(*splash), "splash");
    SaveScreenshot(x.screenshot(*box), "startup-error");
    x.key(*box, "Return");
    ASSERT_TRUE(x.waitForNoWindow("Error: 3"));
    x.key(*splash, "Return");
    const auto main = mainWindow(5000ms);
    ASSERT_TRUE(main);
    const QRect where = x.geometry(*main);
    EXPECT_EQ(where.width(), 562);
    const QImage shot = x.screenshot(*main);
    const int top = clientTop(shot);
    // clientTop() gives -1 when it finds no border, and the height worked out below would then
    // mean nothing, so the test stops here.
    ASSERT_GE(top, 0) << "the play field's border is where the layout puts it";
    // The window's height includes the menu bar, so the part above the client area is taken off
    // before comparing.
    EXPECT_EQ(where.height() - top, 507) << "client area 562 by 507";
    SaveScreenshot(shot, "main-window");
    // Nothing is written before the player asks for it.
    EXPECT_FALSE(std::filesystem::exists(file("morvella.ini")));
    EXPECT_FALSE(std::filesystem::exists(file("TopScores.dat")));
    EXPECT_TRUE(game.output().isEmpty()) << game.output().toStdString();
}

TEST_F(EndToEnd, EveryWindowHasItsClientSize)
{
    writeGoodFiles();
    const QString main = startToMainWindow(false);
    ASSERT_FALSE(main.isEmpty());

    x.key(main, "ctrl+n");
    auto ship = x.waitForWindow("Choose Your Ship");
    ASSERT_TRUE(ship);
    EXPECT_EQ(x.geometry(*ship).size(), QSize(419, 239));
    SaveScreenshot(x.screenshot(*ship), "ship-dialog");
    x.key(*ship, "Escape");
    // A window that stays open gives no event to wait for, so the dialog gets a fixed time in
    // which it could have closed.
    Pause(200ms);
    EXPECT_TRUE(x.findWindow("Choose Your Ship")) << "Escape does nothing";
    x.click(*ship, {347 + 31, 201 + 15});
    EXPECT_TRUE(x.waitForNoWindow("Choose Your Ship"));

    x.key(main, "ctrl+o");
    const auto options = x.waitForWindow("Options");
    ASSERT_TRUE(options);
    EXPECT_EQ(x.geometry(*options).size(), QSize(228, 166));
    SaveScreenshot(x.screenshot(*options), "options-dialog");
    x.key(*options, "Escape");
    EXPECT_TRUE(x.waitForNoWindow("Options")) << "Escape cancels the options";

    x.menu(main, "alt+f h");
    const auto high = x.waitForWindow("High Scores");
    ASSERT_TRUE(high);
    EXPECT_EQ(x.geometry(*high).size(), QSize(449, 321));
    SaveScreenshot(x.screenshot(*high), "high-scores");
    x.key(*high, "Return");
    EXPECT_TRUE(x.waitForNoWindow("High Scores"));

    // Right moves on from the File menu to the next one. Without it, H would choose the high
    // scores again, as it does above.
    x.menu(main, "alt+f Right h");
    const auto how = x.waitForWindow("How To Play");
    ASSERT_TRUE(how);
    EXPECT_EQ(x.geometry(*how).size(), QSize(317, 356));
    SaveScreenshot(x.screenshot(*how), "how-to-play");
    x.key(*how, "Return");
    EXPECT_TRUE(x.waitForNoWindow("How To Play"));

    expectCleanExit(main);
}

// Compares pictures of the play field: two taken a second apart must be equal while paused, and
// two taken after the second F3 must differ.
TEST_F(EndToEnd, F3PausesAndResumes)
{
    writeGoodFiles();
    const QString main = startToMainWindow(false);
    ASSERT_FALSE(main.isEmpty());
    newGame(main, 8);
    Pause(300ms);
    x.key(main, "F3");
    // The key press needs time to take effect; a picture taken too early could still show movement
    // and differ from the second.
    Pause(200ms);
    const QImage first = playField(main);
    Pause(1000ms);
    const QImage second = playField(main);
    // playField() returns a null image when it finds no border, and two null images are equal, so
    // the comparison below would pass without having seen the game.
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first, second) << "nothing moves while paused";
    x.key(main, "F3");
    Pause(200ms);
    const QImage third = playField(main);
    Pause(300ms);
    EXPECT_NE(third, playField(main)) << "the star field scrolls again";
}

// The parameter tells whether the folder "snds" with its three WAV files exists. Sound is switched
// on in the settings either way, so the game must also cope quietly with missing files.
class WithSound : public EndToEnd, public ::testing::WithParamInterface<bool> {};

TEST_P(WithSound, APlayedGameShowsItsShotsAndStaysQuiet)
{
    const bool soundFiles = GetParam();
    writeGoodFiles();
    // Replaces the settings from writeGoodFiles(), which have sound=0, so it has to come after
    // that call and before the game starts.
    WriteFile(file("morvella.ini"), "[options]\r\nsound=1\r\nenemy=0\r\nplayer=0\r\n[Level]\r\nlevel=1\r\n");
    if (soundFiles) {
        std::filesystem::create_directory(file("snds"));
        for (const char* name : {"fire.wav", "explode.wav", "intro.wav"})
            testing_support::WriteToneWav(file("snds") / name, 120);
    }
    const QString main = startToMainWindow(false);
    ASSERT_FALSE(main.isEmpty());
    newGame(main, 144); // the Executioner: one shot a press, twenty in the magazine
    Pause(300ms);
    const QImage before = x.screenshot(main);
    const int top = clientTop(before);
    // Both the shots panel and the play field are cut out relative to top, so nothing below can be
    // measured without it.
    ASSERT_GE(top, 0);
    const int full = RedInShotsPanel(before, top);
    EXPECT_GT(full, 0) << "a full magazine";

    x.keyDown(main, "space");
    Pause(600ms);
    // Taken while Space is still down, so the picture shows the game in the middle of firing.
    const QImage firing = x.screenshot(main);
    x.keyUp(main, "space");
    // Only a drop is asked for: how many shots leave within the 600 ms depends on the machine's
    // timing.
    EXPECT_LT(RedInShotsPanel(firing, top), full) << "the panel counts down";
    // The same rectangle that playField() cuts out, applied to the picture taken before firing.
    EXPECT_NE(playField(main), before.copy(10, top + 9, 407, 488)) << "stars, enemies and shots move";
    SaveScreenshot(firing, soundFiles ? "sound-files" : "no-sound-files");

    expectCleanExit(main);
}

INSTANTIATE_TEST_SUITE_P(SoundFiles, WithSound, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "present" : "absent"; });

// Changes one flag and the level through the dialog, then compares the whole file byte for byte,
// so the comment line, the line ends, the order and the two untouched flags are checked as well.
TEST_F(EndToEnd, OptionsDialogWritesTheSettingsFile)
{
    WriteFile(file("TopScores.dat"), kCleared);
    WriteFile(file("morvella.ini"), "; kept\r\n[options]\r\nsound=0\r\nenemy=0\r\nplayer=1\r\n[Level]\r\nlevel=3\r\n");
    const QString main = startToMainWindow(false);
    ASSERT_FALSE(main.isEmpty());
    x.key(main, "ctrl+o");
    const auto options = x.waitForWindow("Options");
    ASSERT_TRUE(options);
    // The file starts with sound=0, so one click at (16, 24) turns it to 1.
    x.click(*options, {8 + 8, 15 + 9});   // "Play Sounds"
    // The point (218, 108) lies five pixels inside the right end of a bar that starts at 9 and is
    // 214 wide. One click is one step, from level 3 to 4.
    x.click(*options, {9 + 214 - 5, 101 + 7}); // the scroll bar's right arrow
    x.key(*options, "Return");
    ASSERT_TRUE(x.waitForNoWindow("Options"));
    EXPECT_EQ(ReadFile(file("morvella.ini")), "; kept\r\n[options]\r\nsound=1\r\nenemy=0\r\nplayer=1\r\n[Level]\r\nlevel=4\r\n");
}

TEST_F(EndToEnd, MenuShortcuts)
{
    writeGoodFiles();
    const QString main = startToMainWindow(false);
    ASSERT_FALSE(main.isEmpty());
    // Alt+F opens the File menu, N chooses "&New Game".
    x.menu(main, "alt+f n");
    auto ship = x.waitForWindow("Choose Your Ship");
    ASSERT_TRUE(ship);
    x.key(*ship, "alt+c");
    EXPECT_TRUE(x.waitForNoWindow("Choose Your Ship")) << "Alt+C is \"&Cancel\"";
    x.menu(main, "alt+f o");
    const auto options = x.waitForWindow("Options");
    ASSERT_TRUE(options);
    x.key(*options, "alt+c");
    EXPECT_TRUE(x.waitForNoWindow("Options"));
    // Ctrl+R and Ctrl+A do nothing.
    x.key(main, "ctrl+r ctrl+a");
    Pause(300ms);
    // The start-up window and the game-over box share this title, so a count of one means that the
    // main window stands alone.
    EXPECT_EQ(x.findWindows("Morvella").size(), 1);
    EXPECT_TRUE(game.running());
}

// One case of PlayToTheEnd. The name becomes part of the test's name and of the screenshot files,
// so it must be unique and made of letters, digits or underscores.
struct ShipRun {
    const char* name;
    int buttonLeft; // of its button in the ship dialog
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const ShipRun& run, std::ostream* out)
{
    *out << run.name;
}

class PlayToTheEnd : public EndToEnd, public ::testing::WithParamInterface<ShipRun> {};

// Plays one ship from a first run to the game over, enters a name in the table, then clears the
// table again, checking the scores file after each of the two saves.
TEST_P(PlayToTheEnd, GameOverEntersTheTable)
{
    const ShipRun& run = GetParam();
    // No top-scores file is written, hence the error box expected at the start and the empty table
    // that any score above 0 can enter.
    WriteFile(file("morvella.ini"), "[options]\r\nsound=0\r\nenemy=0\r\nplayer=1\r\n[Level]\r\nlevel=20\r\n");
    const QString main = startToMainWindow(true);
    ASSERT_FALSE(main.isEmpty());
    newGame(main, run.buttonLeft);

    // Fly to and fro with the guns firing until the enemies have rammed the
    // ship to pieces.
    x.keyDown(main, "space");
    QElapsedTimer timer;
    timer.start();
    bool shot = false;
    // The callback runs after each way of about half a second, so the one screenshot is taken at
    // the first turn past 1.5 seconds.
    const std::optional<QString> over = flyUntilOtherWindow(main, 150s, [&] {
        if (!shot && timer.elapsed() > 1500) {
            SaveScreenshot(x.screenshot(main), std::string("playing-") + run.name);
            shot = true;
        }
    });
    // Space is let go before the check below can leave the test, and before the next windows are
    // given their keys.
    x.keyUp(main, "space");
    ASSERT_TRUE(over) << "the game ends";
    SaveScreenshot(x.screenshot(*over), std::string("game-over-") + run.name);
    x.key(*over, "Return");

    const auto prompt = x.waitForWindow("High Score!! :)");
    ASSERT_TRUE(prompt) << "a score above 0 enters the empty table";
    x.type(*prompt, "Ace");
    x.key(*prompt, "Return");
    const auto high = x.waitForWindow("High Scores");
    ASSERT_TRUE(high);
    SaveScreenshot(x.screenshot(*high), std::string("high-scores-") + run.name);

    const std::string bytes = ReadFile(file("TopScores.dat"));
    // The new entry is on top. Its second field is 20, the level set above, or 21, and its score
    // has no leading zero and so is above 0. The other nine lines are still the empty entries, and
    // each line ends in CR LF.
    EXPECT_TRUE(QRegularExpression(R"(^Ace 2[01] [1-9][0-9]*\r\n(None 0 0\r\n){9}$)").match(QString::fromStdString(bytes)).hasMatch())
        << bytes;

    x.click(*high, {8 + 44, 288 + 12}); // "Clear Scores"
    // Clearing leaves the window open, so there is nothing to wait for but time before the file is
    // read.
    Pause(300ms);
    EXPECT_EQ(ReadFile(file("TopScores.dat")), kCleared);
    // The focus is on "Clear Scores" now, where Enter would press that again.
    x.click(*high, {376 + 32, 288 + 12}); // "&Ok"
    EXPECT_TRUE(x.waitForNoWindow("High Scores"));
    expectCleanExit(main);
}

// newGame() adds 64 to the left edge, so the clicks fall at x = 72, 208 and 343.
INSTANTIATE_TEST_SUITE_P(EveryShip, PlayToTheEnd,
    ::testing::Values(ShipRun {"Speeder", 8}, ShipRun {"Executioner", 144}, ShipRun {"Dreadnaut", 279}),
    [](const ::testing::TestParamInfo<ShipRun>& info) { return info.param.name; });

} // namespace
