/*
 * Runs the program as a whole on fake services and a temporary folder, and checks what start-up
 * makes of the settings and score files and how the windows then act together. Start() brings up
 * the splash window; RunStartupSequence() creates the other windows and reads the files, so a test
 * has to write its files before that. A failed reading leaves its default and the sequence goes
 * on, with a single message box for the last failure. After that the splash's Ok opens the main
 * window, from whose menus the later tests work. Results are read from the shared GameState, the
 * windows and the recorded boxes.
 */
#include "frontend/program.h"

#include "game/tick.h"
#include "records/highscores.h"
#include "tests/frontend/windowtools.h"
#include "tests/support/fakeservices.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using testing_support::Control;
using testing_support::Pictures;

// The program is built along with the fixture but reads no file until run(), which leaves each
// test time to prepare the folder.
class StartupTest : public ::testing::Test, protected testing_support::FakeServices {
protected:
    // Binary mode keeps "\r\n" as written; text mode on Windows would turn it into "\r\r\n". The
    // stream is a temporary, so the file is closed and complete when the statement ends.
    void writeSettings(const std::string& text) { std::ofstream(folder.path() / "morvella.ini", std::ios::binary) << text; }
    void writeTopScores(const std::string& text) { std::ofstream(folder.path() / "TopScores.dat", std::ios::binary) << text; }

    // Both steps in the order the program needs. Tests of the splash window's first moments call
    // Start() alone instead.
    void run()
    {
        program.Start();
        program.RunStartupSequence();
    }

    // Valid after run() and not before: until the sequence has created the dialog there is nothing
    // to point to.
    records::OptionsDialog& options() { return *program.options(); }

    // Declared before the program, which works on it, and so destroyed after it.
    game::GameState state;
    frontend::Program program {state, services(), Pictures()};
};

// Enemy differs from the other two switches, so a mix-up with either shows, and level 5 lies
// within the scroll bar's range of 1 to 20, so reading it causes no failure.
const char* const kGoodSettings = "[options]\r\nsound=1\r\nenemy=0\r\nplayer=1\r\n[Level]\r\nlevel=5\r\n";
// Ten lines of name, level and score, best first: "Ann 4 700" is level 4 with 700 points and
// becomes entry 0.
const char* const kGoodScores = "Ann 4 700\r\nBob 2 350\r\nNone 0 0\r\nNone 0 0\r\nNone 0 0\r\nNone 0 0\r\n"
                                "None 0 0\r\nNone 0 0\r\nNone 0 0\r\nNone 0 0\r\n";

TEST_F(StartupTest, SplashStartsEmptyWithItsButtonsDisabled)
{
    program.Start();
    frontend::SplashWindow& splash = *program.splash();
    EXPECT_EQ(splash.windowTitle(), "Morvella");
    EXPECT_EQ(splash.size(), QSize(346, 140));
    EXPECT_TRUE(splash.lblInfo().text().isEmpty());
    EXPECT_FALSE(splash.cmdOk().isEnabled());
    EXPECT_FALSE(splash.cmdCancel().isEnabled());
    // The timer runs from Start() on and is stopped once the sequence is through.
    EXPECT_TRUE(splash.Timer1().isActive());
    EXPECT_EQ(program.mainWindow(), nullptr) << "nothing else exists before the sequence";
}

TEST_F(StartupTest, FirstRunWithoutFiles)
{
    run();
    EXPECT_FALSE(state.EnemyCollisions);
    EXPECT_FALSE(state.SoundOn);
    EXPECT_FALSE(state.PlayerCollisions);
    EXPECT_EQ(state.StartLevel, 0);
    EXPECT_FALSE(options().chkEnemy().isChecked());
    EXPECT_FALSE(options().chkSound().isChecked());
    EXPECT_FALSE(options().chkPlayer().isChecked());
    EXPECT_EQ(options().lblLevel().text(), "Starting Level: 0");
    // The label tells the stored level 0, but the bar begins at 1 and cannot go there, so the two
    // differ.
    EXPECT_EQ(options().lvlScroll().value(), 1);
    EXPECT_FALSE(program.highScores().windowExists()) << "no file, no high-score window";
    // More than one thing fails here, since the bar also refuses level 0. One box appears all the
    // same, for the missing score file, which is the later failure.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const std::string path = (folder.path() / "TopScores.dat").string();
    EXPECT_EQ(dialogs.messages[0].text, "Error: 3\nFile not found: " + path);
    EXPECT_EQ(dialogs.messages[0].title, "Error: 3");
    EXPECT_EQ(dialogs.messages[0].icon, platform::MessageIcon::Critical);
}

TEST_F(StartupTest, GoodFilesReadWithoutAMessage)
{
    writeSettings(kGoodSettings);
    writeTopScores(kGoodScores);
    run();
    EXPECT_TRUE(state.SoundOn);
    EXPECT_FALSE(state.EnemyCollisions);
    EXPECT_TRUE(state.PlayerCollisions);
    EXPECT_EQ(state.StartLevel, 5);
    EXPECT_TRUE(options().chkSound().isChecked());
    EXPECT_FALSE(options().chkEnemy().isChecked());
    EXPECT_TRUE(options().chkPlayer().isChecked());
    EXPECT_EQ(options().lblLevel().text(), "Starting Level: 5");
    EXPECT_EQ(options().lvlScroll().value(), 5);
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_TRUE(program.highScores().windowExists());
    EXPECT_FALSE(program.highScores().window()->isVisible()) << "created hidden";
    // A name read from the file keeps a blank at its end, so comparing with "Bob" would fail.
    EXPECT_EQ(state.HighScores[1].Name, "Bob ");
}

TEST_F(StartupTest, EveryWindowIsCreatedHidden)
{
    run();
    ASSERT_NE(program.mainWindow(), nullptr);
    // The pointers have different types, so the list's element type is spelled out; the compiler
    // could not deduce one. The high-score window is left out because no score file was written
    // and it therefore does not exist.
    for (QWidget* window : std::initializer_list<QWidget*> {program.mainWindow(), program.options(),
             program.shipDialog(), program.howToPlay(), program.about()}) {
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->isVisible()) << window->windowTitle().toStdString();
    }
    EXPECT_FALSE(program.mainWindow()->tmrGame().isEnabled()) << "creating the options dialog pauses nothing";
}

TEST_F(StartupTest, ALevelTheScrollBarCannotShowIsReported)
{
    writeSettings("[options]\r\nsound=1\r\nenemy=1\r\nplayer=0\r\n[Level]\r\nlevel=25\r\n");
    // With a good score file nothing fails after the level, so the level's message is the one
    // shown.
    writeTopScores(kGoodScores);
    run();
    // The level is kept as read, 25, and the label shows it; the bar's refusal changes neither and
    // leaves the bar at 1.
    EXPECT_EQ(state.StartLevel, 25);
    EXPECT_EQ(options().lblLevel().text(), "Starting Level: 25");
    EXPECT_EQ(options().lvlScroll().value(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Error: 2");
    EXPECT_EQ(dialogs.messages[0].text, "Error: 2\nThe starting level 25 lies outside the options dialog's range of 1 to 20.");
}

TEST_F(StartupTest, OnlyTheLevelMissing)
{
    // The three switches are present and must be taken over although the section after them is
    // missing.
    writeSettings("[options]\r\nsound=0\r\nenemy=1\r\nplayer=1\r\n");
    writeTopScores(kGoodScores);
    run();
    EXPECT_FALSE(state.SoundOn);
    EXPECT_TRUE(state.EnemyCollisions);
    EXPECT_TRUE(state.PlayerCollisions);
    EXPECT_EQ(state.StartLevel, 0);
    // The missing level fails first; the scroll bar's refusal of 0 is the last failure.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Error: 2");
    EXPECT_EQ(program.lastFailure()->number, frontend::kLevelNotShown);
}

TEST_F(StartupTest, AFailedReadingDoesNotStopTheOthers)
{
    // Two switches are missing and the level is no number. These keep false and 0, while the one
    // good value, player, still arrives.
    writeSettings("[options]\r\nplayer=1\r\n[Level]\r\nlevel=on\r\n");
    writeTopScores(kGoodScores);
    run();
    EXPECT_TRUE(state.PlayerCollisions);
    EXPECT_FALSE(state.SoundOn);
    EXPECT_FALSE(state.EnemyCollisions);
    EXPECT_EQ(state.StartLevel, 0);
}

TEST_F(StartupTest, AnUnreadableTopScoresFileIsTheLastFailure)
{
    // A folder of that name exists but cannot be read as a file, which gives error 4 and not the 3
    // of a missing file. Unlike taking away read permission, this also works for an administrator.
    std::filesystem::create_directory(folder.path() / "TopScores.dat");
    run();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Error: 4");
    EXPECT_FALSE(program.highScores().windowExists());
}

// The program's folder as the start-up sequence and the writers get it.
class ProgramFolderTest : public ::testing::Test, protected testing_support::FakeServices {
protected:
    // Changes the folder in a copy and leaves the other fakes shared with the fixture, so messages
    // still arrive in its dialogs.
    game::Services servicesIn(const std::filesystem::path& programFolder)
    {
        game::Services in = services();
        in.programFolder = programFolder;
        return in;
    }
    // The tests build their own program on this state, as each needs a different folder.
    game::GameState state;
};

TEST_F(ProgramFolderTest, AFolderNamedInLatin1IsReadAndWritten)
{
    // 0xE9 is e with an acute accent in Latin-1 but no valid UTF-8 on its own. A name passed
    // through a UTF-8 conversion on the way would no longer match the folder.
    const std::filesystem::path latin1 = folder.path() / "caf\xE9";
    std::filesystem::create_directory(latin1);
    std::ofstream(latin1 / "morvella.ini", std::ios::binary) << kGoodSettings;
    std::ofstream(latin1 / "TopScores.dat", std::ios::binary) << kGoodScores;
    frontend::Program program {state, servicesIn(latin1), Pictures()};
    program.Start();
    program.RunStartupSequence();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(state.StartLevel, 5);
    EXPECT_EQ(state.HighScores[1].Name, "Bob ");

    program.splash()->cmdOk().click();
    program.mainWindow()->findChild<QAction*>("options")->trigger();
    // 9 differs from the 5 in the file, so finding it afterwards proves that Ok wrote to this
    // folder.
    program.options()->lvlScroll().setValue(9);
    program.options()->cmdOk().click();
    std::ifstream written(latin1 / "morvella.ini", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("level=9"), std::string::npos) << bytes;
}

TEST_F(ProgramFolderTest, AProgramFolderThatCannotBeFoundIsReportedAndNothingIsWritten)
{
    // The working folder holds files the game must not take for its own.
    const std::filesystem::path working = std::filesystem::current_path();
    // Any file opened by its bare name now lands in the temporary folder, where it can be noticed.
    std::filesystem::current_path(folder.path());
    std::ofstream("morvella.ini", std::ios::binary) << kGoodSettings;
    std::ofstream("TopScores.dat", std::ios::binary) << kGoodScores;
    // An empty folder joined with "morvella.ini" gives just "morvella.ini", which would open the
    // working folder's file. The program has to notice the empty path before it builds such names.
    frontend::Program program {state, servicesIn({}), Pictures()};
    program.Start();
    program.RunStartupSequence();

    EXPECT_EQ(state.StartLevel, 0) << "nothing is read from the working folder";
    EXPECT_EQ(state.HighScores[0].Name, "");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Error: 5");
    EXPECT_EQ(dialogs.messages[0].text,
        "Error: 5\nThe program's folder could not be found, so the settings and the top scores can be neither read "
        "nor saved.");

    program.splash()->cmdOk().click();
    program.mainWindow()->findChild<QAction*>("options")->trigger();
    // The first of two attempts to write: Ok in the options would save the settings, and clearing
    // the table below would save the scores.
    program.options()->cmdOk().click();
    // Shows the window first, so that there is one whose button can be clicked.
    program.highScores().ShowHighScores();
    program.highScores().window()->cmdClear().click();
    // One message from start-up and one from the clearing; Ok in the options added none.
    EXPECT_EQ(dialogs.messages.size(), 2u) << "the failed clearing is told";
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(working);
    std::ifstream settings(folder.path() / "morvella.ini", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, kGoodSettings);
    // Still the two files written above: nothing was added under another name either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST_F(StartupTest, TheSequenceRunsOnceAndEndsReady)
{
    run();
    // The second call must do nothing. Running again would report the missing score file once more
    // and make the count below 2.
    program.RunStartupSequence();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    frontend::SplashWindow& splash = *program.splash();
    EXPECT_EQ(splash.lblInfo().text(), "Complete");
    EXPECT_TRUE(splash.cmdOk().isEnabled());
    EXPECT_TRUE(splash.cmdCancel().isEnabled());
    EXPECT_FALSE(splash.Timer1().isActive());
}

TEST_F(StartupTest, OkShowsTheMainWindow)
{
    writeTopScores(kGoodScores);
    run();
    program.splash()->cmdOk().click();
    EXPECT_TRUE(program.mainWindow()->isVisible());
    EXPECT_FALSE(program.mainWindow()->tmrGame().isEnabled()) << "no game runs until New Game";
}

TEST_F(StartupTest, TheMainWindowsMenusOpenTheirWindows)
{
    writeTopScores(kGoodScores);
    run();
    program.splash()->cmdOk().click();
    game::MainWindow& main = *program.mainWindow();
    // The windows are opened one after another with none closed in between. Each trigger has to
    // return at once; a dialog that waited for its answer would hold the test here.
    main.findChild<QAction*>("new")->trigger();
    EXPECT_TRUE(program.shipDialog()->isVisible());
    main.findChild<QAction*>("how")->trigger();
    EXPECT_TRUE(program.howToPlay()->isVisible());
    main.findChild<QAction*>("high")->trigger();
    EXPECT_TRUE(program.highScores().window()->isVisible());
    main.findChild<QAction*>("options")->trigger();
    EXPECT_TRUE(program.options()->isVisible());
    EXPECT_FALSE(program.about()->isVisible()) << "nothing shows the about window";
}

TEST_F(StartupTest, OptionsDuringAGamePausesAndAgainOnlyRaises)
{
    writeTopScores(kGoodScores);
    run();
    program.splash()->cmdOk().click();
    game::MainWindow& main = *program.mainWindow();
    // Starts a game directly, without the ship dialog, which plays no part here.
    main.StartGame();
    main.findChild<QAction*>("options")->trigger();
    EXPECT_FALSE(main.tmrGame().isEnabled());
    EXPECT_TRUE(state.Paused);
    // The tick is not saved with Ok. Had the second opening filled the dialog from the state
    // again, it would be lost.
    options().chkSound().setChecked(true);
    main.findChild<QAction*>("options")->trigger();
    EXPECT_TRUE(options().chkSound().isChecked()) << "the user's change stays";
    // "&Pause" twice, then closing the dialog: the game runs.
    main.findChild<QAction*>("pause")->trigger();
    main.findChild<QAction*>("pause")->trigger();
    // The first "&Pause" let the game go on and the second stopped it again, so it stands paused
    // when the dialog closes and resumes it.
    options().Command1().click();
    EXPECT_TRUE(main.tmrGame().isEnabled());
    EXPECT_FALSE(state.Paused);
}

// Options open during a game, "&New Game" while it is open, that game ends,
// and then the dialog closes: the finished game stays over.
TEST_F(StartupTest, AGameThatEndsWhileOptionsIsOpenStaysOver)
{
    writeTopScores(kGoodScores);
    run();
    program.splash()->cmdOk().click();
    game::MainWindow& main = *program.mainWindow();
    main.StartGame();
    main.findChild<QAction*>("options")->trigger();
    // The dialog remembers that it was the one to pause. This is what could wrongly restart a game
    // on closing, so the test makes sure it is set.
    ASSERT_TRUE(options().PausedByOptions());

    main.findChild<QAction*>("new")->trigger();
    Control<QPushButton>(*program.shipDialog(), "Command1").click();
    ASSERT_TRUE(main.tmrGame().isEnabled()) << "the new game runs behind the dialog";

    // The first tick of the new game rams the ship until its hull is gone.
    state.PlayerCollisions = true;
    // With no shields and a hull of 1, one ramming is enough. The enemy is put exactly on the
    // ship, so they touch on the next tick.
    state.Player.Shields = 0;
    state.Player.Hull = 1;
    state.Enemies[0] = {state.Player.X, state.Player.Y, 5, 5, 0, 0, 0, true, 1};
    // Start-up may have left messages of its own, so the game-over box is counted from here.
    const std::size_t messagesBefore = dialogs.messages.size();
    clock.advance(20);
    game::Tick(main.game());
    ASSERT_EQ(dialogs.messages.size(), messagesBefore + 1) << "the game-over box";
    ASSERT_FALSE(main.tmrGame().isEnabled());
    // A full copy of the state at the end of the game, to show that closing the dialog changes
    // neither hull nor score.
    const game::GameState over = state;

    options().Command1().click();
    EXPECT_FALSE(main.tmrGame().isEnabled()) << "closing the dialog does not resume the finished game";
    EXPECT_FALSE(state.Paused);
    EXPECT_EQ(state.Player.Hull, over.Player.Hull);
    EXPECT_EQ(state.Score, over.Score);
    // Nor does the pause command: no game runs.
    main.findChild<QAction*>("pause")->trigger();
    EXPECT_FALSE(main.tmrGame().isEnabled());
}

TEST_F(StartupTest, AGameOverGoesToTheTableAndItsWindow)
{
    writeTopScores(kGoodScores);
    run();
    program.splash()->cmdOk().click();
    game::MainWindow& main = *program.mainWindow();
    main.StartGame();
    // Set after StartGame, which would put the score back to 0.
    state.Score = 300;
    state.CurrentLevel = 3;
    // The text the fake prompt returns when the game asks for a name.
    dialogs.answers = {"Cy"};
    state.PlayerCollisions = true;
    state.Player.Shields = 0;
    state.Player.Hull = 1;
    game::Craft& enemy = state.Enemies[0];
    enemy = {state.Player.X, state.Player.Y, 5, 5, 0, 0, 0, true, 1};
    clock.advance(20);
    game::Tick(main.game());
    // Stops the test if no prompt came, as the next line reads the first one.
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_EQ(dialogs.prompts[0].title, "High Score!! :)");
    EXPECT_EQ(state.HighScores[1].Name, "Cy ") << "read back after the entry";
    // 300 and 350 make 650, which lies between Ann's 700 and Bob's 350, so the new entry takes
    // index 1.
    EXPECT_EQ(state.HighScores[1].Score, 650) << "with the ramming enemy's 350";
    EXPECT_EQ(state.HighScores[1].Level, 3);
    EXPECT_TRUE(program.highScores().window()->isVisible());
    EXPECT_FALSE(main.tmrGame().isEnabled());
}

} // namespace
