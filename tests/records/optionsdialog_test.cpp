/*
 * Tests the options dialog against a real game object whose services and timer are fakes. A
 * typical test sets the shared game state, opens the dialog, works its controls and closes it,
 * then looks at the state, the timer and the bytes of the settings file. The fixture owns what the
 * dialog works on and tracks the dialog through a guarded pointer, because a closed dialog deletes
 * itself. That deletion is only queued on closing, so a test that opens several dialogs has to get
 * rid of one before it creates the next.
 */
#include "records/optionsdialog.h"

#include "assets/pictures.h"
#include "game/game.h"
#include "game/gameover.h"
#include "game/mainwindow.h"
#include "game/startgame.h"
#include "records/settings.h"
#include "tests/records/testfiles.h"
#include "tests/support/fakeservices.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using records::OptionsDialog;
using records_testing::ReadBytes;
using records_testing::WriteBytes;

// The game timer, counting how often it is switched on.
class CountingTimer final : public platform::Timer {
public:
    // Counts each call with true, even when the timer is already on, so a redundant second resume
    // shows up in the count though isEnabled() would look the same.
    void setEnabled(bool on) override
    {
        if (on)
            ++switchedOn;
        enabled = on;
    }
    bool isEnabled() const override { return enabled; }

    bool enabled = false;
    int switchedOn = 0;
};

// Closing a window that has WA_DeleteOnClose only posts a DeferredDelete event. Most tests run no
// event loop, so the event is delivered here by hand; the null receiver means the queued deletions
// of all objects. References to a closed dialog stay usable until this call and dangle after it.
void DestroyClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Keys go where the player's keys go: to the widget with the focus.
void PressKey(QWidget& window, Qt::Key key)
{
    // focusWidget() is the child that has or would get the focus inside this window, so this works
    // even when the window is not the active one. A control that ignores the key lets it travel up
    // to the dialog, which is how Return and Escape get there from a check box.
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(target, key);
}

// The fakes come from a base class and are therefore built before the members below, which use
// services() and folder in their initialisers.
class OptionsDialogTest : public ::testing::Test, protected testing_support::FakeServices {
protected:
    // Runs before the members are destroyed, so a dialog still open goes away while the game it
    // was given exists. If the dialog has already been destroyed the guarded pointer is null and
    // the delete does nothing.
    ~OptionsDialogTest() override { delete dialog.data(); }

    // As the app holds it: destroyed when it closes.
    OptionsDialog& create()
    {
        // Overwriting the pointer does not delete a previous dialog; that one would no longer be
        // reached by the destructor above. A test therefore destroys the old dialog before it
        // calls create() or open() again.
        dialog = new OptionsDialog(game, settingsFile);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        return *dialog;
    }
    OptionsDialog& open()
    {
        OptionsDialog& d = create();
        d.Open();
        return d;
    }
    void startGame() { game::StartGame(game); }
    void pauseCommand() { game::PauseCommand(game); }
    bool ticking() const { return timer.isEnabled(); }

    // Declared before the game because the game is built from them. Tests assign fresh values to
    // state and timer in place, and the game sees the change.
    CountingTimer timer;
    game::GameState state;
    assets::GamePictures pictures;
    game::Game game {state, services(), timer, pictures};
    // Not const, so that a test can point it elsewhere before the dialog is created; the dialog
    // gets the path in its constructor.
    std::filesystem::path settingsFile = records::SettingsPath(folder.path());
    QPointer<OptionsDialog> dialog;
};

TEST_F(OptionsDialogTest, WindowControlsAndCaptionsAsDesigned)
{
    OptionsDialog& d = create();
    EXPECT_EQ(d.windowTitle(), "Options");
    EXPECT_EQ(d.size(), QSize(228, 166));
    EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "fixed single border";
    const Qt::WindowFlags flags = d.windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                     | Qt::WindowMaximizeButtonHint))
        << "no control box";
    // Qt sets this attribute when a font is given to the widget explicitly, so a false value shows
    // that none was.
    EXPECT_FALSE(d.testAttribute(Qt::WA_SetFont)) << "the toolkit's default font";

    struct Control {
        const char* name;
        QString caption;
        QRect place;
    };
    // Places are relative to the dialog. The scroll bar is neither a button nor a label, so its
    // empty caption is never compared. The label has no number yet, since only an opening adds the
    // level.
    const Control controls[] = {
        {"chkSound", "Play Sounds", {8, 15, 196, 18}},
        {"chkEnemy", "Enemy Collisions (Not Recomended)", {8, 36, 211, 18}},
        {"chkPlayer", "Player - Enemy Collisions", {8, 56, 185, 17}},
        {"lblLevel", "Starting Level", {9, 83, 210, 21}},
        {"lvlScroll", {}, {9, 101, 214, 14}},
        {"cmdOk", "&Ok", {103, 130, 58, 26}},
        {"Command1", "&Cancel", {165, 130, 58, 26}},
    };
    for (const Control& c : controls) {
        // The lookup goes by object name, so renaming a control in the dialog fails here with a
        // null pointer before the geometry is read.
        const auto* widget = d.findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->geometry(), c.place) << c.name;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), c.caption) << c.name;
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            EXPECT_EQ(label->text(), c.caption) << c.name;
        }
    }

    // The design values, before anything fills them.
    EXPECT_TRUE(d.chkSound().isChecked());
    EXPECT_FALSE(d.chkEnemy().isChecked());
    EXPECT_TRUE(d.chkPlayer().isChecked());
    const QScrollBar& bar = d.lvlScroll();
    EXPECT_EQ(bar.orientation(), Qt::Horizontal);
    EXPECT_EQ(bar.minimum(), 1);
    EXPECT_EQ(bar.maximum(), 20);
    EXPECT_EQ(bar.singleStep(), 1);
    EXPECT_EQ(bar.pageStep(), 1);
    EXPECT_EQ(bar.value(), 1);
    EXPECT_TRUE(d.cmdOk().isDefault());
    EXPECT_FALSE(d.Command1().isDefault());
    EXPECT_FALSE(d.PausedByOptions());
}

TEST_F(OptionsDialogTest, EtchedSeparatorAboveTheButtons)
{
    OptionsDialog& d = create();
    d.show();
    const QImage image = d.grab().toImage();
    struct Line {
        int x1;
        int x2;
        int y;
        QColor colour;
    };
    // A grey line with a white one two pixels below it. x2 is exclusive: the grey line covers x =
    // 5 to 221 and the white one x = 6 to 222.
    for (const Line& line : {Line {5, 222, 120, QColor(0x80, 0x80, 0x80)}, Line {6, 223, 122, Qt::white}}) {
        for (int x = line.x1; x < line.x2; ++x)
            ASSERT_EQ(image.pixelColor(x, line.y), line.colour) << x << "," << line.y;
    }
}

TEST_F(OptionsDialogTest, FocusOrder)
{
    OptionsDialog& d = create();
    // The focus order differs from the order of the controls on the form. The first name is
    // repeated at the end to show that the chain closes into a ring.
    const std::vector<QString> expected {"chkSound", "chkEnemy", "cmdOk", "Command1", "lvlScroll", "chkPlayer",
        "chkSound"};
    std::vector<QString> order {"chkSound"};
    QWidget* widget = &d.chkSound();
    // The chain also holds widgets that Tab does not stop at, such as the label, and these are
    // passed over. The starting check box is accepted whatever its focus policy, so each lap adds
    // at least one name and the loop ends even if no control took the focus.
    while (order.size() < expected.size()) {
        widget = widget->nextInFocusChain();
        if (widget == &d.chkSound() || (widget->focusPolicy() & Qt::TabFocus))
            order.push_back(widget->objectName());
    }
    EXPECT_EQ(order, expected);

    d.Open();
    EXPECT_EQ(d.focusWidget(), &d.chkSound()) << "the first in the focus order has the focus";
}

TEST_F(OptionsDialogTest, IsPlacedByTheWindowSystemNotCentred)
{
    OptionsDialog& d = open();
    const QRect screen = d.screen()->availableGeometry();
    // Both centres are compared because the frame and the client area can have different ones;
    // centring by either would fail.
    EXPECT_NE(d.frameGeometry().center(), screen.center());
    EXPECT_NE(d.geometry().center(), screen.center());
}

// The pause step of an opening and the closing step, for each state of the
// game the dialog can find.
TEST_F(OptionsDialogTest, PausesOnlyARunningGameAndResumesOnlyWhatItPaused)
{
    // One row is a whole opening and closing: how the game is brought into its state, what holds
    // while the dialog is open, and what holds after Cancel.
    struct Case {
        const char* what;
        std::function<void()> before;
        bool tickingWhileOpen;
        bool pausedWhileOpen;
        bool pausedByOptions;
        bool tickingAfter;
        bool pausedAfter;
    };
    const Case cases[] = {
        {"during a game", [this] { startGame(); }, false, true, true, true, false},
        {"paused by the pause command",
            [this] {
                startGame();
                pauseCommand();
            },
            false, true, false, false, true},
        {"no game yet", [] {}, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state = {};
        timer = {};
        // This flag belongs to the game object and not to the state, so the reset of state above
        // does not clear it. Without this line the last case, "no game yet", would inherit a
        // started game from the rows before.
        game.GameStarted = false;
        c.before();
        // Starting a game may switch the timer on as well, so only the difference from here on is
        // credited to the dialog.
        const int switchedOnBefore = timer.switchedOn;

        OptionsDialog& d = open();
        EXPECT_EQ(ticking(), c.tickingWhileOpen);
        EXPECT_EQ(state.Paused, c.pausedWhileOpen);
        EXPECT_EQ(d.PausedByOptions(), c.pausedByOptions);

        d.Command1().click();
        EXPECT_EQ(ticking(), c.tickingAfter);
        EXPECT_EQ(state.Paused, c.pausedAfter);
        // Exactly one switch-on if the dialog did the pausing, and none otherwise: a game paused
        // by the player stays paused.
        EXPECT_EQ(timer.switchedOn - switchedOnBefore, c.pausedByOptions ? 1 : 0);
        DestroyClosedWindows();
        EXPECT_TRUE(dialog.isNull());
    }
}

TEST_F(OptionsDialogTest, EveryWayOfClosingResumesTheGameOnce)
{
    struct Case {
        const char* what;
        std::function<void(OptionsDialog&)> close;
        bool stores;
    };
    const Case cases[] = {
        {"&Ok", [](OptionsDialog& d) { d.cmdOk().click(); }, true},
        {"Enter", [](OptionsDialog& d) { PressKey(d, Qt::Key_Return); }, true},
        {"&Cancel", [](OptionsDialog& d) { d.Command1().click(); }, false},
        {"Esc", [](OptionsDialog& d) { PressKey(d, Qt::Key_Escape); }, false},
        {"a close request of the window system", [](OptionsDialog& d) { d.windowHandle()->close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an earlier row stored. With EnemyCollisions back at false and the settings
        // file removed, a true value or an existing file after closing can only come from this
        // row.
        state = {};
        std::filesystem::remove(settingsFile);
        startGame();
        const int switchedOnBefore = timer.switchedOn;

        OptionsDialog& d = open();
        ASSERT_FALSE(ticking());
        d.chkEnemy().setChecked(true);
        c.close(d);

        EXPECT_TRUE(ticking());
        EXPECT_FALSE(state.Paused);
        // A button click that closes the window could pass through the closing step more than
        // once. ticking() would be true either way; the count tells one resume from two.
        EXPECT_EQ(timer.switchedOn - switchedOnBefore, 1);
        // The closed dialog can still be asked, because its deletion waits for
        // DestroyClosedWindows() below.
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(d.PausedByOptions());
        EXPECT_EQ(state.EnemyCollisions, c.stores);
        EXPECT_EQ(std::filesystem::exists(settingsFile), c.stores);
        DestroyClosedWindows();
        EXPECT_TRUE(dialog.isNull()) << "destroyed on closing";
    }
}

TEST_F(OptionsDialogTest, PauseChosenTwiceWhileOpenStillResumesOnClosing)
{
    startGame();
    OptionsDialog& d = open();
    pauseCommand(); // resumes the game
    EXPECT_TRUE(ticking());
    pauseCommand(); // pauses it again
    EXPECT_FALSE(ticking());
    EXPECT_TRUE(state.Paused);

    // The second pause came from the player, yet closing resumes: the dialog goes by having paused
    // the game when it opened, not by who paused it last.
    d.cmdOk().click();
    EXPECT_TRUE(ticking());
    EXPECT_FALSE(state.Paused);
}

TEST_F(OptionsDialogTest, ClosingResumesWhateverHappenedMeanwhile)
{
    startGame();
    OptionsDialog& d = open();
    pauseCommand(); // the game runs again while the dialog is open
    // The game already runs at this point, so closing has to set it running and not toggle the
    // pause, which would stop it.
    d.Command1().click();
    EXPECT_TRUE(ticking());
    EXPECT_FALSE(state.Paused);
}

// "&New Game" while the dialog holds a game paused starts a game that runs;
// when that game ends before the dialog closes, closing leaves it over.
TEST_F(OptionsDialogTest, ClosingNeverResumesAGameThatEndedMeanwhile)
{
    struct Case {
        const char* what;
        std::function<void(OptionsDialog&)> close;
    };
    const Case cases[] = {
        {"&Ok", [](OptionsDialog& d) { d.cmdOk().click(); }},
        {"&Cancel", [](OptionsDialog& d) { d.Command1().click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state = {};
        timer = {};
        startGame();
        OptionsDialog& d = open();
        ASSERT_TRUE(d.PausedByOptions());

        startGame(); // "&New Game" from the main window
        EXPECT_TRUE(ticking());
        game::GameOver(game);
        ASSERT_FALSE(ticking());
        // Taken after both starts and the end of the game, so any later switch-on is the work of
        // the closing dialog.
        const int switchedOnBefore = timer.switchedOn;

        c.close(d);
        EXPECT_FALSE(ticking()) << "the finished game stays over";
        EXPECT_EQ(timer.switchedOn, switchedOnBefore);
        EXPECT_FALSE(state.Paused);
        EXPECT_FALSE(d.PausedByOptions());
        DestroyClosedWindows();
    }
}

TEST_F(OptionsDialogTest, CreatingTheDialogIsNoOpening)
{
    startGame();
    OptionsDialog& d = create();
    EXPECT_TRUE(ticking());
    EXPECT_FALSE(state.Paused);
    EXPECT_FALSE(d.PausedByOptions());
    // Destroys the dialog without ever having opened it. The guarded pointer becomes null, so the
    // fixture's destructor has nothing left to delete.
    delete dialog.data();
    EXPECT_TRUE(ticking());
}

TEST_F(OptionsDialogTest, DestroyingAnOpenDialogResumesNothing)
{
    // The end of the program destroys the windows without closing them.
    startGame();
    open();
    delete dialog.data();
    EXPECT_FALSE(ticking());
    EXPECT_TRUE(state.Paused);
}

TEST_F(OptionsDialogTest, ClosingTheMainWindowEndsTheProgramWithoutResuming)
{
    // The real main window and its game timer: closing it quits the program,
    // and the toolkit then closes every window on the way out.
    const assets::GamePictures gamePictures = assets::DrawGamePictures();
    game::MainWindow mainWindow(state, services(), gamePictures);
    mainWindow.show();
    mainWindow.StartGame();
    // The dialog is given the main window's own game, so tmrGame() is the timer to watch here and
    // the fixture's counting timer plays no part. State and services are still the fixture's.
    dialog = new OptionsDialog(mainWindow.game(), settingsFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->Open();
    ASSERT_FALSE(mainWindow.tmrGame().isEnabled());

    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, &mainWindow, &QWidget::close);
    // A zero timeout fires once the event loop is running. Closing the window before exec() would
    // come too early, as a request to quit has no effect on a loop that has not started.
    closer.start(0);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    // Turns a hang into a failure: if the main window does not end the program within five
    // seconds, exec() returns 1 and the check below reports it.
    watchdog.start(5000);
    ASSERT_EQ(QApplication::exec(), 0) << "the program did not end";

    EXPECT_FALSE(mainWindow.tmrGame().isEnabled());
    EXPECT_TRUE(state.Paused);
    // Carries out a pending deletion of the dialog while mainWindow, whose game it was given,
    // still exists. The fixture's own clean-up would come after that local is gone.
    DestroyClosedWindows();
}

TEST_F(OptionsDialogTest, OpeningShowsTheSettingsAsHeld)
{
    struct Case {
        const char* what;
        bool sound;
        bool enemy;
        bool player;
        std::int16_t level;
        int bar;
    };
    // The bar shows levels 1 to 20, and any other level leaves it at 1 while the label shows the
    // held number. A level of 25 gives the text "Starting Level: 25" with the bar at 1, not at 20
    // as Qt's own clamping in setValue() would give.
    const Case cases[] = {
        {"first run without a settings file", false, false, false, 0, 1},
        {"all on at level 20", true, true, true, 20, 20},
        {"sound and player at level 7", true, false, true, 7, 7},
        {"enemy only at level 1", false, true, false, 1, 1},
        {"a hand-edited level of 25", false, false, true, 25, 1},
        {"a negative level", true, false, false, -3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.SoundOn = c.sound;
        state.EnemyCollisions = c.enemy;
        state.PlayerCollisions = c.player;
        state.StartLevel = c.level;
        OptionsDialog& d = open();
        EXPECT_EQ(d.chkSound().isChecked(), c.sound);
        EXPECT_EQ(d.chkEnemy().isChecked(), c.enemy);
        EXPECT_EQ(d.chkPlayer().isChecked(), c.player);
        EXPECT_EQ(d.lvlScroll().value(), c.bar);
        EXPECT_EQ(d.lblLevel().text(), QString("Starting Level: %1").arg(c.level));
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.isModal());
        // Deleted without closing, so no closing step runs between the rows.
        delete dialog.data();
    }
}

TEST_F(OptionsDialogTest, FirstRunOkStoresAndWritesTheFourValues)
{
    OptionsDialog& d = open();
    d.cmdOk().click();
    EXPECT_FALSE(state.SoundOn);
    EXPECT_FALSE(state.EnemyCollisions);
    EXPECT_FALSE(state.PlayerCollisions);
    // The held level was 0, which the bar cannot show. Ok stores the bar's value, so the level
    // becomes 1 although no control was touched.
    EXPECT_EQ(state.StartLevel, 1);
    // Compared byte for byte: CRLF line ends, flags as 0 or 1, the level in a section of its own,
    // and nothing after the last line end.
    EXPECT_EQ(ReadBytes(settingsFile), "[options]\r\nsound=0\r\nenemy=0\r\nplayer=0\r\n[Level]\r\nlevel=1\r\n");
}

TEST_F(OptionsDialogTest, OkStoresWhatTheControlsShow)
{
    OptionsDialog& d = open();
    d.chkSound().setChecked(true);
    d.chkPlayer().setChecked(true);
    d.lvlScroll().setValue(13);
    d.cmdOk().click();
    EXPECT_TRUE(state.SoundOn);
    EXPECT_FALSE(state.EnemyCollisions);
    EXPECT_TRUE(state.PlayerCollisions);
    EXPECT_EQ(state.StartLevel, 13);
    EXPECT_EQ(ReadBytes(settingsFile), "[options]\r\nsound=1\r\nenemy=0\r\nplayer=1\r\n[Level]\r\nlevel=13\r\n");

    // A later opening, of a dialog created afresh, shows them.
    DestroyClosedWindows();
    OptionsDialog& again = open();
    EXPECT_TRUE(again.chkSound().isChecked());
    EXPECT_FALSE(again.chkEnemy().isChecked());
    EXPECT_TRUE(again.chkPlayer().isChecked());
    EXPECT_EQ(again.lvlScroll().value(), 13);
    EXPECT_EQ(again.lblLevel().text(), "Starting Level: 13");
}

TEST_F(OptionsDialogTest, OkThatTurnsSoundOffSilencesTheSoundsAtOnce)
{
    struct Case {
        const char* what;
        bool before;
        bool ticked;
        bool ok; // else Cancel
        bool silenced;
    };
    // Sounds are silenced in just one of the four rows: sound was on before and Ok stores it as
    // off. Unticking the box has no effect by itself, as the Cancel row shows.
    const Case cases[] {
        {"sound turned off", true, false, true, true},
        {"sound left on", true, true, true, false},
        {"sound turned on", false, true, true, false},
        {"sound unticked, then Cancel", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.SoundOn = c.before;
        sound.silences = 0;
        OptionsDialog& d = open();
        d.chkSound().setChecked(c.ticked);
        (c.ok ? d.cmdOk() : d.Command1()).click();
        EXPECT_EQ(sound.silences, c.silenced ? 1 : 0);
        EXPECT_EQ(state.SoundOn, c.ok ? c.ticked : c.before);
        DestroyClosedWindows();
    }
}

TEST_F(OptionsDialogTest, OkWithALevelTheBarCannotShowStoresTheBarsValue)
{
    state.StartLevel = 25;
    OptionsDialog& d = open();
    EXPECT_EQ(d.lblLevel().text(), "Starting Level: 25");
    EXPECT_EQ(d.lvlScroll().value(), 1);
    d.cmdOk().click();
    // The 25 is lost by pressing Ok alone, since the bar stood at 1. The file gets the same value
    // as the state.
    EXPECT_EQ(state.StartLevel, 1);
    EXPECT_EQ(records::ReadIni("Level", "level", settingsFile), "1");
}

TEST_F(OptionsDialogTest, CancelStoresAndWritesNothing)
{
    // This file is there to be compared afterwards. The dialog fills its controls from the state,
    // so the state is set by hand to the same values; PlayerCollisions already starts as false.
    const std::string before = "[options]\r\nsound=1\r\nenemy=1\r\nplayer=0\r\n[Level]\r\nlevel=4\r\n";
    WriteBytes(settingsFile, before);
    state.SoundOn = true;
    state.EnemyCollisions = true;
    state.StartLevel = 4;
    // A copy taken before the opening, so it keeps the old values whatever the dialog does to
    // state.
    const game::GameState held = state;

    OptionsDialog& d = open();
    // Each of the four controls is moved away from its held value, so storing any one of them
    // would be noticed.
    d.chkSound().setChecked(false);
    d.chkEnemy().setChecked(false);
    d.chkPlayer().setChecked(true);
    d.lvlScroll().setValue(9);
    PressKey(d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(state.SoundOn, held.SoundOn);
    EXPECT_EQ(state.EnemyCollisions, held.EnemyCollisions);
    EXPECT_EQ(state.PlayerCollisions, held.PlayerCollisions);
    EXPECT_EQ(state.StartLevel, held.StartLevel);
    EXPECT_EQ(ReadBytes(settingsFile), before);

    DestroyClosedWindows();
    OptionsDialog& again = open();
    EXPECT_TRUE(again.chkSound().isChecked());
    EXPECT_TRUE(again.chkEnemy().isChecked());
    EXPECT_FALSE(again.chkPlayer().isChecked());
    EXPECT_EQ(again.lvlScroll().value(), 4);
}

TEST_F(OptionsDialogTest, OkWhoseWriteFailsKeepsTheSettingsForThisRun)
{
    // The parent folder does not exist, so the file cannot be created. The path has to change
    // before open(), which hands it to the new dialog.
    settingsFile = folder.path() / "no such folder" / "morvella.ini";
    startGame();
    OptionsDialog& d = open();
    d.chkSound().setChecked(true);
    d.lvlScroll().setValue(6);
    d.cmdOk().click();
    EXPECT_TRUE(state.SoundOn);
    EXPECT_EQ(state.StartLevel, 6);
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    EXPECT_FALSE(d.isVisible());
    // The failed write must not cut the closing short: the values are kept in memory, the window
    // goes away and the paused game runs again.
    EXPECT_TRUE(ticking());
    EXPECT_TRUE(dialogs.messages.empty()) << "the dialog reports nothing";
}

TEST_F(OptionsDialogTest, LabelFollowsTheBar)
{
    OptionsDialog& d = open();
    QScrollBar& bar = d.lvlScroll();

    bar.setValue(5);
    EXPECT_EQ(d.lblLevel().text(), "Starting Level: 5");
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(d.lblLevel().text(), "Starting Level: 6");
    // The page step is 1, so a click in the trough moves the bar no further than an arrow does,
    // here from 6 back to 5.
    bar.triggerAction(QAbstractSlider::SliderPageStepSub); // a click in the trough
    EXPECT_EQ(bar.value(), 5);
    EXPECT_EQ(d.lblLevel().text(), "Starting Level: 5");

    // Dragging the thumb: the label shows where the thumb is at every step,
    // before the value is let go of.
    bar.setTracking(false);
    // With tracking off, moving a pressed slider emits sliderMoved but leaves value() alone. The
    // label therefore has to follow that signal too; one tied to valueChanged alone would stay at
    // 5 during the drag. Without the slider being down, sliderMoved would not be emitted.
    bar.setSliderDown(true);
    for (int position : {6, 9, 14}) {
        bar.setSliderPosition(position);
        EXPECT_EQ(d.lblLevel().text(), QString("Starting Level: %1").arg(position));
    }
    EXPECT_EQ(bar.value(), 5);
    // Letting go turns the slider position into the value, so the bar jumps from 5 to 14 in one
    // change.
    bar.setSliderDown(false);
    EXPECT_EQ(bar.value(), 14);
    EXPECT_EQ(d.lblLevel().text(), "Starting Level: 14");
}

TEST_F(OptionsDialogTest, BarStopsAt1And20)
{
    OptionsDialog& d = open();
    QScrollBar& bar = d.lvlScroll();
    for (int i = 0; i < 3; ++i)
        bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar.value(), 1);
    // From 1, nineteen page steps reach 20; the remaining six push against the end and must change
    // nothing.
    for (int i = 0; i < 25; ++i)
        bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar.value(), 20);
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar.value(), 20);
    EXPECT_EQ(d.lblLevel().text(), "Starting Level: 20");
}

TEST_F(OptionsDialogTest, StartUpSetsTheControlsOfTheHiddenDialog)
{
    struct Case {
        int value;
        bool taken;
    };
    // 0 and 21 lie just outside the range, 1 and 20 just inside. The value 1 is taken although the
    // bar already stands there, so the result tells whether the value is in range, not whether the
    // bar moved.
    const Case cases[] = {{0, false}, {25, false}, {-1, false}, {21, false}, {1, true}, {5, true}, {20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Created but not opened, since Open() would fill the controls from the state. A new
        // dialog for each value also puts the bar back at 1, which is what a refused value must
        // leave.
        OptionsDialog& d = create();
        d.chkEnemy().setChecked(true);
        d.chkSound().setChecked(false);
        d.chkPlayer().setChecked(false);
        const QString caption = QString("Starting Level: %1").arg(c.value);
        d.lblLevel().setText(caption);
        EXPECT_EQ(d.SetLevelBar(c.value), c.taken);
        EXPECT_EQ(d.lvlScroll().value(), c.taken ? c.value : 1);
        // For a refused value the label and the bar disagree on purpose: with 25 the caption set
        // by the caller stays "Starting Level: 25" while the bar remains at 1.
        EXPECT_EQ(d.lblLevel().text(), caption);
        EXPECT_FALSE(d.isVisible());
        delete dialog.data();
    }
}

} // namespace
