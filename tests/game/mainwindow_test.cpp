#include "tests/game/gamefixture.h"

#include "game/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

namespace {

using testing_support::StarPixel;

class MainWindowTest : public ::testing::Test {
protected:
    testing_support::FakeClock clock;
    testing_support::FakeKeys keys;
    testing_support::FakeRandom random;
    testing_support::FakeDialogs dialogs;
    testing_support::TempFolder folder;
    game::GameState state;
    assets::GamePictures pictures = testing_support::TracerPictures();
    game::MainWindow window {state, game::Services {clock, keys, random, dialogs, folder.path()}, pictures};

    QAction* item(const char* name) { return window.findChild<QAction*>(name); }
};

TEST_F(MainWindowTest, ClientAreaAndPlayField)
{
    window.show();
    EXPECT_EQ(window.windowTitle(), "Morvella");
    EXPECT_EQ(window.centralWidget()->size(), QSize(562, 507));
    const auto* field = window.findChild<QWidget*>("picField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->geometry(), QRect(8, 7, 411, 492));
    // The drawing area sits inside the 2-pixel border.
    EXPECT_EQ(field->mapTo(window.centralWidget(), QPoint(2, 2)), QPoint(10, 9));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the window has a fixed size";
}

TEST_F(MainWindowTest, TitleBarHasNoMinimiseOrMaximiseButton)
{
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
}

TEST_F(MainWindowTest, MenusHoldEveryItemWithItsCaptionAndShortcut)
{
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    const std::vector<std::pair<QString, std::vector<Item>>> expected {
        {"&File",
            {{"new", "&New Game", "Ctrl+N"}, {"options", "&Options", "Ctrl+O"}, {"bar0", "", ""},
                {"pause", "&Pause", "F3"}, {"bar3", "", ""}, {"high", "&High Scores", ""}, {"bar1", "", ""},
                {"exit", "&Exit", ""}}},
        {"Help",
            {{"readme", "&Readme", "Ctrl+R"}, {"how", "&How To Play", ""}, {"bar5", "", ""},
                {"about", "&About", "Ctrl+A"}}},
    };
    const QList<QAction*> menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    for (std::size_t m = 0; m < expected.size(); ++m) {
        QMenu* menu = menus[static_cast<int>(m)]->menu();
        EXPECT_EQ(menu->title(), expected[m].first);
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(static_cast<std::size_t>(actions.size()), expected[m].second.size());
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const Item& want = expected[m].second[static_cast<std::size_t>(i)];
            QAction* action = actions[i];
            EXPECT_EQ(action->objectName(), want.name);
            EXPECT_EQ(action->isSeparator(), want.caption[0] == '\0') << want.name;
            if (!action->isSeparator()) {
                EXPECT_EQ(action->text(), want.caption);
                EXPECT_EQ(action->shortcut(), QKeySequence(want.shortcut)) << want.name;
                EXPECT_TRUE(action->isEnabled());
                EXPECT_FALSE(action->isCheckable());
            }
        }
    }
}

TEST_F(MainWindowTest, MenuItemsAskForTheirWindows)
{
    struct Wire {
        const char* name;
        void (game::MainWindow::*signal)();
    };
    for (const Wire& w : {Wire {"new", &game::MainWindow::newGameRequested},
             Wire {"options", &game::MainWindow::optionsRequested},
             Wire {"high", &game::MainWindow::highScoresRequested},
             Wire {"how", &game::MainWindow::howToPlayRequested}}) {
        QSignalSpy spy(&window, w.signal);
        item(w.name)->trigger();
        EXPECT_EQ(spy.count(), 1) << w.name;
    }
}

TEST_F(MainWindowTest, ReadmeAndAboutDoNothing)
{
    window.show();
    window.StartGame();
    const auto windowsBefore = QApplication::topLevelWidgets().size();
    QSignalSpy newGame(&window, &game::MainWindow::newGameRequested);
    QSignalSpy howToPlay(&window, &game::MainWindow::howToPlayRequested);
    item("readme")->trigger();
    item("about")->trigger();
    EXPECT_TRUE(window.tmrGame().isEnabled());
    EXPECT_FALSE(state.Paused);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    EXPECT_EQ(newGame.count() + howToPlay.count(), 0);
}

TEST_F(MainWindowTest, PauseFollowsTheProtocol)
{
    item("pause")->trigger();
    EXPECT_FALSE(window.tmrGame().isEnabled()) << "no game yet: nothing to resume";
    EXPECT_FALSE(state.Paused);

    window.StartGame();
    EXPECT_TRUE(window.tmrGame().isEnabled());
    item("pause")->trigger();
    EXPECT_FALSE(window.tmrGame().isEnabled());
    EXPECT_TRUE(state.Paused);

    // No tick runs while paused.
    const std::int16_t backY1 = state.BackY1;
    QTest::qWait(100);
    EXPECT_EQ(state.BackY1, backY1);

    item("pause")->trigger();
    EXPECT_TRUE(window.tmrGame().isEnabled());
    EXPECT_FALSE(state.Paused);
}

TEST_F(MainWindowTest, GameTimerRunsTicksEvery20ms)
{
    window.show();
    window.StartGame();
    QTest::qWait(200);
    EXPECT_GT(state.BackY1, 0);
    EXPECT_EQ(state.BackY1 % 5, 0);
}

TEST_F(MainWindowTest, BackdropIsTheTiledStarField)
{
    const platform::Surface& image = window.clientArea().image();
    // Tiles at x 0 and 411, y 0 and 492 show in the client area, each the
    // star field stretched to 411 by 492.
    for (const auto& [x, y] : {std::pair {0, 0}, {411, 0}, {0, 492}, {411, 492}}) {
        EXPECT_EQ(image.pixel(x, y), StarPixel(0, 0));
        EXPECT_EQ(image.pixel(x + 140, y + 14), StarPixel(140 * 407 / 411, 14 * 488 / 492));
    }
    EXPECT_EQ(image.pixel(410, 491), StarPixel(406, 487));
}

TEST_F(MainWindowTest, ExitClosesTheWindow)
{
    window.show();
    item("exit")->trigger();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
