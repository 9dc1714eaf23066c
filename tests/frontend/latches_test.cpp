// Keys pressed while no tick runs, through the program's real keyboard (our
// own key events, as without X): paused, in a dialog, between two games or
// inside a prompt of the tick. None of them may act once the game goes on.

#include "frontend/program.h"

#include "game/tick.h"
#include "platform/keyboard.h"
#include "tests/frontend/windowtools.h"
#include "tests/support/fakes.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::Control;

// Boxes that answer at once; a prompt first has the player type whatever
// the test puts into typing.
class TypingDialogs final : public platform::Dialogs {
public:
    void message(const std::string&, const std::string&, platform::MessageIcon) override {}
    std::string prompt(const std::string&, const std::string& title) override
    {
        prompts.push_back(title);
        if (typing)
            typing();
        return {};
    }

    std::function<void()> typing;
    std::vector<std::string> prompts;
};

// The program as it runs, on the real keyboard. Public: the table's steps use it.
class Latches : public ::testing::Test {
public:
    Latches()
    {
        std::ofstream(folder.path() / "TopScores.dat", std::ios::binary)
            << "None 0 0\r\nNone 0 0\r\nNone 0 0\r\nNone 0 0\r\nNone 0 0\r\n"
               "None 0 0\r\nNone 0 0\r\nNone 0 0\r\nNone 0 0\r\nNone 0 0\r\n";
        program.Start();
        program.RunStartupSequence();
        program.splash()->cmdOk().click();
    }

    game::MainWindow& main() { return *program.mainWindow(); }
    void menu(const char* item) { main().findChild<QAction*>(item)->trigger(); }

    // "&New Game", Page Up on the ship dialog's text, "Ship 2" and "&Ok":
    // the Executioner, ten pixels a step, starts at x 176.
    void newGame()
    {
        menu("new");
        frontend::ShipDialog& ship = *program.shipDialog();
        QTest::keyClick(&Control(ship, "lblInfo"), Qt::Key_PageUp);
        Control<QAbstractButton>(ship, "optShip(0)").click();
        Control<QPushButton>(ship, "Command1").click();
    }
    void runningGame()
    {
        newGame();
        runTicks(10); // past the firing gap after the start
    }
    records::OptionsDialog& optionsDuringAGame()
    {
        runningGame();
        menu("options");
        return *program.options();
    }

    void runTicks(int count)
    {
        for (int i = 0; i < count; ++i) {
            clock.advance(20);
            game::Tick(main().game());
        }
    }

    // The next tick ends the game in a ramming, with a score for the table.
    void rigGameOver()
    {
        game::GameState& s = state;
        s.Score = 300;
        s.PlayerCollisions = true;
        s.Player.Shields = 0;
        s.Player.Hull = 1;
        s.Enemies[0] = {s.Player.X, s.Player.Y, 5, 5, 0, 0, 0, true, 1};
    }

    testing_support::FakeClock clock;
    platform::KeyboardMonitor keyboard;
    testing_support::FakeRandom random;
    TypingDialogs dialogs;
    testing_support::FakeSound sound;
    testing_support::TempFolder folder;
    game::GameState state;
    frontend::Program program {
        state, game::Services {clock, keyboard, random, dialogs, sound, folder.path()}, testing_support::Pictures()};
};

struct StoppedCase {
    const char* what;
    std::function<void(Latches&)> act; // leaves a game running, its keys pressed while none ticked
    std::size_t prompts;                // cheat prompts that were asked for while the game ran
};

void PrintTo(const StoppedCase& c, std::ostream* out)
{
    *out << c.what;
}

class KeysWhileStopped : public Latches, public ::testing::WithParamInterface<StoppedCase> {};

TEST_P(KeysWhileStopped, ActNeverWhenTheGameGoesOn)
{
    const StoppedCase& c = GetParam();
    c.act(*this);
    ASSERT_TRUE(main().tmrGame().isEnabled()) << "the game runs";
    runTicks(10);
    EXPECT_EQ(dialogs.prompts.size(), c.prompts) << "no cheat prompt";
    EXPECT_EQ(state.ShotsFired, 0) << "no shot";
    EXPECT_EQ(state.Player.X, 176) << "no step";
    EXPECT_EQ(state.Player.Y, 413);
}

void Tap(QWidget& target, Qt::Key key, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(&target, key);
}

INSTANTIATE_TEST_SUITE_P(Everywhere, KeysWhileStopped,
    ::testing::Values(
        StoppedCase {"PageUpInTheShipDialogBeforeTheGame", [](Latches& t) { t.newGame(); }, 0},
        StoppedCase {"TapsInTheMainWindowWhilePaused",
            [](Latches& t) {
                t.runningGame();
                t.menu("pause");
                Tap(t.main(), Qt::Key_PageUp);
                Tap(t.main(), Qt::Key_Space);
                Tap(t.main(), Qt::Key_Left, 3);
                t.menu("pause");
            },
            0},
        StoppedCase {"PageUpInHowToPlayWhilePaused",
            [](Latches& t) {
                t.runningGame();
                t.menu("pause");
                t.menu("how");
                frontend::HowToPlayWindow& how = *t.program.howToPlay();
                Tap(Control(how, "txtControl"), Qt::Key_PageUp);
                Control<QPushButton>(how, "cmdOK").click();
                t.menu("pause");
            },
            0},
        StoppedCase {"SpaceTwiceOnPlaySoundsThenEscape",
            [](Latches& t) {
                records::OptionsDialog& options = t.optionsDuringAGame();
                Tap(options.chkSound(), Qt::Key_Space, 2);
                Tap(options, Qt::Key_Escape);
            },
            0},
        StoppedCase {"SpaceOnOk",
            [](Latches& t) { Tap(Control(t.optionsDuringAGame(), "cmdOk"), Qt::Key_Space); },
            0},
        StoppedCase {"RightTwiceOnTheLevelBarThenEscape",
            [](Latches& t) {
                records::OptionsDialog& options = t.optionsDuringAGame();
                Tap(options.lvlScroll(), Qt::Key_Right, 2);
                Tap(options, Qt::Key_Escape);
            },
            0},
        StoppedCase {"KeysAtTheNamePromptAndInHighScoresThenANewGame",
            [](Latches& t) {
                t.runningGame();
                t.rigGameOver();
                QLineEdit name;
                t.dialogs.typing = [&name] {
                    Tap(name, Qt::Key_PageUp);
                    Tap(name, Qt::Key_Left);
                    Tap(name, Qt::Key_Space);
                };
                t.runTicks(1);
                t.dialogs.typing = {};
                ASSERT_EQ(t.dialogs.prompts, std::vector<std::string> {"High Score!! :)"});
                t.dialogs.prompts.clear();
                Tap(*t.program.highScores().window(), Qt::Key_PageUp);
                t.newGame();
            },
            0},
        StoppedCase {"PageUpAndABlankTypedIntoTheCheatPrompt",
            [](Latches& t) {
                t.runningGame();
                QLineEdit answer;
                t.dialogs.typing = [&answer] {
                    Tap(answer, Qt::Key_PageUp);
                    Tap(answer, Qt::Key_Space);
                    Tap(answer, Qt::Key_Left);
                };
                Tap(t.main(), Qt::Key_PageUp);
                t.runTicks(1); // the prompt; the same tick polls Space after it
                t.dialogs.typing = {};
            },
            1}),
    [](const ::testing::TestParamInfo<StoppedCase>& info) { return std::string(info.param.what); });

// The harness itself: the same kind of taps made while the game runs act.
TEST_F(Latches, TapsWhileTheGameRunsAct)
{
    runningGame();
    Tap(main(), Qt::Key_Space);
    Tap(main(), Qt::Key_Left);
    runTicks(1);
    EXPECT_EQ(state.ShotsFired, 1);
    EXPECT_EQ(state.Player.X, 166);
}

// A key still down when the game goes on counts: the key state says it is down.
TEST_F(Latches, AKeyHeldThroughAPauseCountsOnResume)
{
    runningGame();
    menu("pause");
    QTest::keyPress(&main(), Qt::Key_Left);
    menu("pause");
    runTicks(2);
    QTest::keyRelease(&main(), Qt::Key_Left);
    runTicks(2);
    EXPECT_EQ(state.Player.X, 156);
}

} // namespace
