/*
 * Drives the ship dialog with real mouse and key events and checks its layout, its texts and what
 * Ok and Cancel do to the game. The fixture holds one GameState that the main window and the
 * dialog both work on, so a click in the dialog is judged by that state and by whether the game
 * timer runs. A choice changes the dialog's text at once but reaches the state with Ok, which
 * stores it and then starts the game. Tests that need a fresh dialog build further ones on the
 * same state and window. Ships are indexed by type throughout, which differs from the numbers in
 * the button captions.
 */
#include "frontend/shipdialog.h"

#include "assets/dialogpictures.h"
#include "assets/pictures.h"
#include "frontend/textbox.h"
#include "game/mainwindow.h"
#include "game/startgame.h"
#include "platform/widgets.h"
#include "tests/frontend/windowtools.h"
#include "tests/support/fakeservices.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

using testing_support::Control;
using testing_support::Pictures;
using testing_support::PressOnFocus;
using testing_support::ShowActive;

// The texts as the design has them, written out here on their own so that
// a slip in the dialog's copy shows.
const char* const kTemplate = "Ship Name: \r\nSpeed: \r\nHull: \r\nShields: \r\nShots: ";
// Indexed by ship type, not by caption: type 0 is the button "Ship 2", type 1 "Ship 3" and type 2
// "Ship 1". The line ends are "\r\n", as infoText() returns them; what the box shows has to be
// compared with "\n" instead.
const char* const kShipText[3] = {
    "Ship Name: Executioner\r\nSpeed: 10\r\nHull: 2500\r\nShields: 500\r\nShots: 20\r\n\r\n"
    "Details: This is a good ship. It is basicly in the middle of two extremes. It has a descent ammount of "
    "shielding and speed.",
    "Ship Name: Dreadnaut\r\nSpeed: 3\r\nHull: 5000\r\nShields: 1000\r\nShots: 40\r\n\r\n"
    "Details: This is a dreadnaught class ship. It is extremly slow but heavily armed and it can take a beating.",
    "Ship Name: Speeder\r\nSpeed: 12\r\nHull: 1500\r\nShields: 250\r\nShots: 10\r\n\r\n"
    "Details: This is a small extremly fast ship. It's lightly armed and armored though so it's pilot must be "
    "quick and rely on the ships small size to avoid enemies",
};
// The hull a started game gives each type, in the order of kShipText. The numbers must agree with
// the "Hull:" lines there; they are whole, so comparing them exactly as doubles is sound.
constexpr double kHull[3] = {2500, 5000, 1500};

// Builds the object name under which the dialog's child is found: type 2 gives "optShip(2)". The
// name carries the ship type, so tests can loop over types.
QString OptShip(int index)
{
    return QStringLiteral("optShip(%1)").arg(index);
}

// The fake services are a base class, so they are built before the members that use them and
// outlive them.
class ShipDialogTest : public ::testing::Test, protected testing_support::FakeServices {
protected:
    // The order of these three matters: the window takes the state and the dialog takes both, and
    // members are destroyed in reverse, so neither is left with a dead reference.
    game::GameState state;
    game::MainWindow mainWindow {state, services(), Pictures()};
    frontend::ShipDialog dialog {state, mainWindow};

    QToolButton& optShip(int index) { return Control<QToolButton>(dialog, OptShip(index)); }
    frontend::TextBox& lblInfo() { return Control<frontend::TextBox>(dialog, "lblInfo"); }
    QPushButton& command1() { return Control<QPushButton>(dialog, "Command1"); }
    QPushButton& cmdCancel() { return Control<QPushButton>(dialog, "cmdCancel"); }
    // The tests' sign that a game is running: the timer is off before the first game and during a
    // pause, and StartGame turns it on.
    bool gameTimerOn() { return mainWindow.tmrGame().isEnabled(); }

    // A game of ship type 0 in progress, with a score to lose.
    void startRunningGame()
    {
        // The type has to be in place before StartGame, which equips the player from it.
        state.ShipType = 0;
        mainWindow.StartGame();
        // Set after StartGame, which puts both back to 0. Values other than 0 let a test tell a
        // game that was kept from one that was started again.
        state.Score = 4321;
        state.BackY1 = 100;
    }
};

TEST_F(ShipDialogTest, WindowHasFixedClientAreaCaptionAndNoControlBox)
{
    EXPECT_EQ(dialog.windowTitle(), "Choose Your Ship");
    EXPECT_EQ(dialog.size(), QSize(419, 239));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(dialog.minimumSize(), QSize(419, 239));
    EXPECT_EQ(dialog.maximumSize(), QSize(419, 239));
    EXPECT_EQ(dialog.windowFlags(), platform::kDialogNoControlBox);
    // The flags are also tested one by one, so a hint slipping into the shared constant itself
    // would still show, although the comparison above would pass.
    const Qt::WindowFlags flags = dialog.windowFlags();
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
             Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags & hint) << hint;
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(dialog.isSizeGripEnabled());
}

TEST_F(ShipDialogTest, StandsInTheMiddleOfTheScreen)
{
    const QRect screen = dialog.screen()->availableGeometry();
    const QPoint offset = dialog.frameGeometry().center() - screen.center();
    // QRect::center() rounds to whole pixels, so two centred rectangles can differ by one pixel on
    // each axis, two in the sum.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST_F(ShipDialogTest, ControlsStandWhereTheDesignPutsThem)
{
    struct Place {
        QString name;
        QRect rect;
    };
    // From left to right the buttons are types 2, 0 and 1, which reads as Ship 1, Ship 2, Ship 3.
    // The upper line starts at x 8 and is 393 wide, so it covers x 8 to 400 and its end point 401
    // stays free.
    const std::vector<Place> places {
        {OptShip(2), {8, 7, 129, 97}},
        {OptShip(0), {144, 7, 129, 97}},
        {OptShip(1), {279, 7, 129, 97}},
        {"lblInfo", {8, 112, 401, 73}},
        {"Command1", {279, 201, 62, 30}},
        {"cmdCancel", {347, 201, 62, 30}},
        // A line from x1 to x2 leaves x2 itself unpainted.
        {"Line1(0)", {8, 192, 393, 1}},
        {"Line1(1)", {9, 194, 396, 1}},
    };
    for (const Place& place : places)
        EXPECT_EQ(Control(dialog, place.name).geometry(), place.rect) << place.name.toStdString();
}

TEST_F(ShipDialogTest, SeparatorIsGreyOverWhite)
{
    dialog.show();
    // Both lines are one pixel high, so the pixel at their own origin lies on the line.
    EXPECT_EQ(testing_support::PixelOf(Control(dialog, "Line1(0)"), {0, 0}), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(testing_support::PixelOf(Control(dialog, "Line1(1)"), {0, 0}), QColor(0xFF, 0xFF, 0xFF));
}

TEST_F(ShipDialogTest, OptionButtonsShowTheirShipAboveTheCaption)
{
    const char* captions[3] = {"Ship 2", "Ship 3", "Ship 1"};
    // Each picture stands centred in a band as tall as the tallest, so the
    // captions line up at the bottom.
    constexpr int band = 64;
    for (int type = 0; type < 3; ++type) {
        QToolButton& button = optShip(type);
        // Both images are brought to the same format, since QImage's comparison takes images of
        // different formats as different even when they look alike.
        const QImage picture = assets::ShipPicture(type).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(button.text(), captions[type]);
        EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        ASSERT_EQ(button.iconSize(), QSize(picture.width(), band)) << "the picture is shown at its own size";
        const QImage shown = button.icon().pixmap(button.iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
        // QIcon may hand out a pixmap smaller than the one asked for. The copy below relies on the
        // full size, so the test stops here if it differs.
        ASSERT_EQ(shown.size(), button.iconSize());
        // Whole-number division puts an odd spare row below the picture: a height of 40 gives top
        // 12 with 12 rows under it, a height of 41 gives top 11 with 12 rows under it.
        const int top = (band - picture.height()) / 2;
        EXPECT_EQ(shown.copy(0, top, picture.width(), picture.height()), picture) << type;
        // Counts the painted pixels outside the picture's rows instead of testing each, so a
        // failure reports one number. A picture that fills all 64 rows has no such rows and counts
        // 0.
        int opaquePadding = 0;
        for (int y = 0; y < band; ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (y < top || y >= top + picture.height())
                    opaquePadding += shown.pixelColor(x, y).alpha() != 0 ? 1 : 0;
        EXPECT_EQ(opaquePadding, 0) << type << ": the band round the picture is transparent";
        EXPECT_TRUE(button.isCheckable());
        EXPECT_TRUE(button.focusPolicy() & Qt::TabFocus);
    }
}

TEST_F(ShipDialogTest, OpensWithTheTemplateAndNothingSelected)
{
    // The dialog's own text and the text box's text() both keep "\r\n"; toPlainText() below has
    // "\n" for the same breaks.
    EXPECT_EQ(dialog.infoText(), kTemplate);
    EXPECT_EQ(lblInfo().text(), kTemplate);
    for (int type = 0; type < 3; ++type)
        EXPECT_FALSE(optShip(type).isChecked()) << type;
    // On the screen the five labels stand on lines of their own.
    EXPECT_EQ(lblInfo().toPlainText(), "Ship Name: \nSpeed: \nHull: \nShields: \nShots: ");
    // Four breaks make five blocks. Were "\r" and "\n" taken as a break each, there would be nine.
    EXPECT_EQ(lblInfo().document()->blockCount(), 5);
}

TEST_F(ShipDialogTest, TheTemplateFitsTheBoxWithoutScrolling)
{
    // Qt holds back a widget's resize events until it is shown, and the scroll range depends on
    // the final size of the box.
    dialog.show();
    EXPECT_EQ(lblInfo().verticalScrollBar()->maximum(), 0) << "all five labels are in view";
    QTest::mouseClick(&optShip(0), Qt::LeftButton);
    EXPECT_GT(lblInfo().verticalScrollBar()->maximum(), 0) << "a ship's text scrolls";
    EXPECT_EQ(lblInfo().verticalScrollBar()->value(), 0) << "and starts at its name";
}

TEST_F(ShipDialogTest, ChoosingAShipShowsItsTextAndReleasesTheOthers)
{
    dialog.show();
    // Through every ship and back to the first: each text replaces the whole box.
    for (int type : {2, 0, 1, 0}) {
        // A click is sent rather than setChecked(), so the path from the mouse to the text is
        // tested too.
        QTest::mouseClick(&optShip(type), Qt::LeftButton);
        EXPECT_EQ(dialog.infoText(), kShipText[type]) << type;
        QString shown = QString::fromLatin1(kShipText[type]);
        shown.replace("\r\n", "\n");
        EXPECT_EQ(lblInfo().toPlainText(), shown);
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(optShip(other).isChecked(), other == type) << "chose " << type << ", button " << other;
    }
}

// A checkable button on its own would be released by a second click; here the choice has to behave
// like one of a group, where pressing the chosen button leaves it down.
TEST_F(ShipDialogTest, ChoosingTheSelectedShipAgainKeepsItSelected)
{
    dialog.show();
    QTest::mouseClick(&optShip(1), Qt::LeftButton);
    QTest::mouseClick(&optShip(1), Qt::LeftButton);
    EXPECT_TRUE(optShip(1).isChecked());
    EXPECT_EQ(dialog.infoText(), kShipText[1]);
}

TEST_F(ShipDialogTest, OkStoresTheSelectedShipAndStartsItsGame)
{
    struct Case {
        std::vector<int> clicks;
        int shipType;
    };
    // A fresh state already has ship type 0, so the empty case proves that Ok writes its default
    // of 2 instead of leaving the field alone. The longer cases show that the last click counts:
    // {0, 1} stores 1.
    const std::vector<Case> cases {
        {{}, 2}, // nothing chosen: the Speeder
        {{0}, 0},
        {{1}, 1},
        {{2}, 2},
        {{0, 1}, 1}, // "Ship 2", then "Ship 3": the Dreadnaut
        {{1, 2}, 2},
        {{2, 0}, 0},
    };
    for (const Case& c : cases) {
        game::GameState fresh;
        // The window refers to this very object, so the fresh values are assigned into it. With
        // the timer stopped as well, a running timer at the end can come from this case alone.
        state = fresh;
        mainWindow.tmrGame().setEnabled(false);
        // Each case needs its own dialog, because a choice made in the case before would still be
        // selected and hide the default.
        frontend::ShipDialog chooser(state, mainWindow);
        chooser.show();
        for (int type : c.clicks)
            QTest::mouseClick(chooser.findChild<QToolButton*>(OptShip(type)), Qt::LeftButton);
        QTest::mouseClick(chooser.findChild<QPushButton*>("Command1"), Qt::LeftButton);

        SCOPED_TRACE(testing::Message() << "after " << c.clicks.size() << " clicks");
        EXPECT_EQ(state.ShipType, c.shipType);
        EXPECT_FALSE(chooser.isVisible()) << "Ok closes the dialog";
        EXPECT_TRUE(gameTimerOn()) << "StartGame ran";
        // For the clicks {0, 1} the stored type is 1 and the hull must be 5000. A game started
        // before the type was stored would have the hull of type 0, 2500.
        EXPECT_EQ(state.Player.Hull, kHull[c.shipType]) << "the game started for the stored ship";
        // Without a click there is no last one: back() on an empty vector is undefined.
        if (!c.clicks.empty()) {
            EXPECT_EQ(chooser.infoText(), kShipText[c.clicks.back()]);
        }
    }
}

TEST_F(ShipDialogTest, OkDuringAGameDropsItAndStartsTheChosenShip)
{
    startRunningGame();
    dialog.show();
    EXPECT_TRUE(gameTimerOn()) << "the dialog does not pause the game";
    QTest::mouseClick(&optShip(1), Qt::LeftButton);
    QTest::mouseClick(&command1(), Qt::LeftButton);

    EXPECT_EQ(state.ShipType, 1);
    // The game in progress had a score of 4321 and BackY1 at 100, so the zeros here show a full
    // restart and not just a change of ship.
    EXPECT_EQ(state.Score, 0);
    EXPECT_EQ(state.BackY1, 0);
    EXPECT_EQ(state.Player.Hull, 5000);
    // The same 40 that the type's text gives as "Shots:".
    EXPECT_EQ(state.ShotCapacity, 40);
    EXPECT_TRUE(gameTimerOn());
    EXPECT_FALSE(state.Paused);
    EXPECT_TRUE(dialogs.messages.empty()) << "no game-over step for the dropped game";
}

TEST_F(ShipDialogTest, OkDuringAPauseStartsTheNewGameRunning)
{
    startRunningGame();
    game::PauseCommand(mainWindow.game());
    // Checked before the dialog is used; if the pause had not taken hold, the checks at the end
    // would pass without proving anything.
    ASSERT_TRUE(state.Paused);
    ASSERT_FALSE(gameTimerOn());

    dialog.show();
    QTest::mouseClick(&optShip(2), Qt::LeftButton);
    QTest::mouseClick(&command1(), Qt::LeftButton);

    EXPECT_EQ(state.ShipType, 2);
    EXPECT_FALSE(state.Paused);
    EXPECT_TRUE(gameTimerOn());
    EXPECT_EQ(state.Score, 0);
}

TEST_F(ShipDialogTest, CancelClosesAndTheGameRunsOn)
{
    startRunningGame();
    dialog.show();
    QTest::mouseClick(&optShip(1), Qt::LeftButton);
    QTest::mouseClick(&cmdCancel(), Qt::LeftButton);

    EXPECT_FALSE(dialog.isVisible());
    // The click on type 1 changed the dialog alone; without Ok the state keeps the type the game
    // was started with.
    EXPECT_EQ(state.ShipType, 0);
    EXPECT_EQ(state.Score, 4321);
    EXPECT_TRUE(gameTimerOn());
    EXPECT_FALSE(state.Paused);
    // Ticks go on: the star field keeps scrolling.
    const std::int16_t backY1 = state.BackY1;
    // qWaitFor runs the event loop, so the timer itself has to move the field. It returns at the
    // first change and gives up after a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return state.BackY1 != backY1; }, 1000));
}

TEST_F(ShipDialogTest, CancelWithoutAGameStartsNone)
{
    dialog.show();
    QTest::mouseClick(&cmdCancel(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(gameTimerOn());
    EXPECT_EQ(state.ShipType, 0);
    // A started game of type 0 would have a hull of 2500; 0 is the untouched value of a new state.
    EXPECT_EQ(state.Player.Hull, 0);
}

TEST_F(ShipDialogTest, EscapeDoesNothingWhereverTheFocusIs)
{
    ASSERT_TRUE(ShowActive(dialog));
    // A ship is chosen first, so that Escape clearing the selection or the text would be seen at
    // the end.
    QTest::mouseClick(&optShip(0), Qt::LeftButton);
    QSignalSpy finished(&dialog, &QDialog::finished);
    for (const QString& name : {OptShip(0), OptShip(1), OptShip(2), QString("lblInfo"), QString("cmdCancel"),
             QString("Command1")}) {
        // A key goes to the focused widget first and climbs to the dialog only if that widget
        // ignores it, so each control could treat Escape in its own way.
        Control(dialog, name).setFocus();
        PressOnFocus(Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible()) << name.toStdString();
    }
    EXPECT_EQ(finished.count(), 0) << "not even rejected and left open";
    EXPECT_FALSE(gameTimerOn());
    EXPECT_EQ(state.ShipType, 0);
    EXPECT_TRUE(optShip(0).isChecked());
    EXPECT_EQ(dialog.infoText(), kShipText[0]);
}

TEST_F(ShipDialogTest, EnterPressesOkFromTheOptionButtonsAndTheText)
{
    for (const QString& focus : {OptShip(0), OptShip(1), OptShip(2), QString("lblInfo"), QString("Command1")}) {
        game::GameState fresh;
        state = fresh;
        mainWindow.tmrGame().setEnabled(false);
        frontend::ShipDialog chooser(state, mainWindow);
        ASSERT_TRUE(ShowActive(chooser));
        // Type 1 differs both from a fresh state's 0 and from the default 2. With the focus on
        // type 2, an Enter that pressed the focused button instead of Ok would also be noticed.
        QTest::mouseClick(chooser.findChild<QToolButton*>(OptShip(1)), Qt::LeftButton);
        chooser.findChild<QWidget*>(focus)->setFocus();
        PressOnFocus(Qt::Key_Return);

        EXPECT_FALSE(chooser.isVisible()) << focus.toStdString();
        EXPECT_EQ(state.ShipType, 1) << focus.toStdString();
        EXPECT_TRUE(gameTimerOn()) << focus.toStdString();
        EXPECT_EQ(chooser.infoText(), kShipText[1]) << "Enter in the text box adds no line";
    }
}

TEST_F(ShipDialogTest, AccessKeysChooseTheButtons)
{
    ASSERT_TRUE(ShowActive(dialog));
    // An access key presses its button as if clicked, which takes a moment.
    PressOnFocus(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 1000)) << "Alt+C is \"&Cancel\"";
    EXPECT_FALSE(gameTimerOn());

    frontend::ShipDialog again(state, mainWindow);
    ASSERT_TRUE(ShowActive(again));
    PressOnFocus(Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !again.isVisible(); }, 1000)) << "Alt+O is \"&Ok\"";
    // No ship was chosen in this second dialog, so Ok falls back to type 2.
    EXPECT_EQ(state.ShipType, 2);
    EXPECT_TRUE(gameTimerOn());
}

TEST_F(ShipDialogTest, FocusStartsOnShip2WithoutSelectingItAndTabFollowsTheDesign)
{
    ASSERT_TRUE(ShowActive(dialog));
    EXPECT_EQ(QApplication::focusWidget(), &optShip(0));
    for (int type = 0; type < 3; ++type)
        EXPECT_FALSE(optShip(type).isChecked()) << "taking the focus selects nothing";
    // The expected walk starts at the focused button and names the six controls once each. It does
    // not follow their places: Ship 1, the leftmost, comes last, and Cancel comes before Ok.
    EXPECT_EQ(testing_support::TabWalk(10),
        QStringList({OptShip(0), OptShip(1), "lblInfo", "cmdCancel", "Command1", OptShip(2)}));
}

TEST_F(ShipDialogTest, SpaceOnAFocusedButtonChoosesIt)
{
    ASSERT_TRUE(ShowActive(dialog));
    // Taking the focus selects nothing, so the selection checked below is the work of the Space
    // key.
    optShip(2).setFocus();
    PressOnFocus(Qt::Key_Space);
    EXPECT_TRUE(optShip(2).isChecked());
    EXPECT_EQ(dialog.infoText(), kShipText[2]);
}

TEST_F(ShipDialogTest, TypingIntoTheTextChangesNothing)
{
    ASSERT_TRUE(ShowActive(dialog));
    QTest::mouseClick(&optShip(0), Qt::LeftButton);
    lblInfo().setFocus();
    QTest::keyClicks(&lblInfo(), "xyz");
    // The keys are sent to the box itself, so they reach it even if Tab has moved the focus on.
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Tab})
        QTest::keyClick(&lblInfo(), key);
    // Cutting needs a selection; with the whole text selected, a working cut would leave the box
    // empty.
    lblInfo().selectAll();
    QTest::keyClick(&lblInfo(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(dialog.infoText(), kShipText[0]);
    QString shown = QString::fromLatin1(kShipText[0]);
    shown.replace("\r\n", "\n");
    EXPECT_EQ(lblInfo().toPlainText(), shown);
    EXPECT_TRUE(lblInfo().isReadOnly());
    EXPECT_EQ(lblInfo().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(ShipDialogTest, ClosingDestroysItAndTheNextOpeningStartsAfresh)
{
    // The slot makes its dialog with this function when it has none, so a new opening gets a new
    // object.
    platform::WindowSlot<frontend::ShipDialog> slot([this] { return new frontend::ShipDialog(state, mainWindow); });
    for (const char* closeWith : {"cmdCancel", "Command1"}) {
        frontend::ShipDialog& first = slot.show();
        QTest::mouseClick(first.findChild<QToolButton*>(OptShip(1)), Qt::LeftButton);
        QTest::mouseClick(first.findChild<QPushButton*>(closeWith), Qt::LeftButton);
        // A deferred deletion normally waits for the event loop, which does not run here. Sending
        // these events by hand carries it out now, and the reference to the first dialog must not
        // be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(slot.exists()) << closeWith << " destroys the dialog";

        frontend::ShipDialog& next = slot.show();
        EXPECT_EQ(next.infoText(), kTemplate);
        for (int type = 0; type < 3; ++type)
            EXPECT_FALSE(next.findChild<QToolButton*>(OptShip(type))->isChecked());
        // Closed and destroyed again, so the second round also starts with an empty slot.
        next.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
