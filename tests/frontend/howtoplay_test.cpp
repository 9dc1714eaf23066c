/*
 * Checks the help window from the outside: its frame, layout, captions, texts, pixels and keyboard
 * behaviour. Controls are looked up by object name, so the names in the tables must match those
 * the window gives. Tests that read pixels show the window first; those that send keys also need
 * it active, as keys follow the focus. Tests in which the window closes build their own instead of
 * using the fixture's.
 */
#include "frontend/howtoplay.h"

#include "assets/dialogpictures.h"
#include "assets/pictures.h"
#include "frontend/picturebox.h"
#include "frontend/textbox.h"
#include "platform/surfaceview.h"
#include "platform/widgets.h"
#include "tests/frontend/windowtools.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <vector>

namespace {

using testing_support::Control;
using testing_support::Pictures;
using testing_support::PressOnFocus;
using testing_support::ShowActive;

struct Text {
    const char* name;
    const char* text;
};

// Every line ends with CR LF, the last one included.
const std::vector<Text> kTexts {
    {"txtControl",
        "All game control is done through the keyboard. \r\n"
        "The controls you can use are as follows:\r\n"
        "\r\n"
        "Left Arrow - Fly Left\r\n"
        "Right Arrow - Fly Right\r\n"
        "Up Arrow - Fly Up\r\n"
        "Down Arrow - Fly Down\r\n"
        "Spacebar - Fire Shot\r\n"},
    {"txtOptions",
        "You can configure a few options in this game. The Following options can be changed\r\n"
        "\r\n"
        "Sound - Weather or not to play sound\r\n"
        "\r\n"
        "Enemy Collision - Weather or not enemies can run into eachother. (Not the best idea in the world makes the "
        "game a bit to easy)\r\n"
        "\r\n"
        "Starting Level - Initial Level you start at when playing a new game (affects difficulty, and number of "
        "bonuses)\r\n"},
    {"txtBonuses",
        "Those are bonuses. They appear at random in the game and can be picked up to earn points. Be careful "
        "though some may cause you damage :)\r\n"},
};

// GoogleTest builds a new fixture for each test, so every test gets an untouched window, not yet
// shown.
class HowToPlayTest : public ::testing::Test {
protected:
    frontend::HowToPlayWindow window {Pictures()};

    frontend::TextBox& text(const char* name) { return Control<frontend::TextBox>(window, name); }
};

TEST_F(HowToPlayTest, WindowHasFixedClientAreaCaptionAndNoControlBox)
{
    EXPECT_EQ(window.windowTitle(), "How To Play");
    EXPECT_EQ(window.size(), QSize(317, 356));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    // Equality pins the whole set of flags; the loop below names the forbidden boxes itself, so it
    // still catches one that is added to the constant.
    EXPECT_EQ(window.windowFlags(), platform::kDialogNoControlBox);
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
             Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(window.windowFlags() & hint) << hint;
    const QPoint offset = window.frameGeometry().center() - window.screen()->availableGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << "centred on the screen";
}

TEST_F(HowToPlayTest, ControlsStandWhereTheDesignPutsThem)
{
    struct Place {
        QString name;
        QRect rect;
    };
    // A picture box is its picture plus two pixels of border on each side: 32 by 32 makes 36 by
    // 36, and 154 by 34 leaves 150 by 30 for Picture3.
    std::vector<Place> places {
        {"Label1", {8, 8, 161, 17}},
        {"Picture1", {8, 40, 36, 36}},
        {"txtControl", {64, 40, 241, 65}},
        {"Label2", {8, 128, 145, 25}},
        {"Picture2", {8, 160, 36, 36}},
        {"txtOptions", {64, 160, 241, 49}},
        {"Label3", {8, 232, 121, 17}},
        {"Picture3", {8, 256, 154, 34}},
        {"txtBonuses", {168, 256, 137, 49}},
        {"cmdOK", {224, 320, 81, 25}},
    };
    // Each separator: grey from x 8 to 304 at y, white from x 9 to 304 at
    // y + 2, the end points unpainted.
    int index = 0;
    // Six separators of two lines make Line1(0) to Line1(11), numbered from the top down, so the
    // order of the y values matters. The first gives {8, 24, 296, 1} and {9, 26, 295, 1}, the
    // widths being 304 - 8 and 304 - 9.
    for (int y : {24, 120, 144, 224, 248, 312}) {
        places.push_back({QStringLiteral("Line1(%1)").arg(index++), {8, y, 296, 1}});
        places.push_back({QStringLiteral("Line1(%1)").arg(index++), {9, y + 2, 295, 1}});
    }
    for (const Place& place : places)
        EXPECT_EQ(Control(window, place.name).geometry(), place.rect) << place.name.toStdString();
}

TEST_F(HowToPlayTest, SeparatorsAreGreyOverWhite)
{
    window.show();
    // Even numbers are the grey upper lines and odd ones the white lower lines, as the layout test
    // counts them. Both end pixels are read, so a line painted short is noticed.
    for (int index = 0; index < 12; ++index) {
        const QColor want = index % 2 == 0 ? QColor(0x80, 0x80, 0x80) : QColor(0xFF, 0xFF, 0xFF);
        QWidget& line = Control(window, QStringLiteral("Line1(%1)").arg(index));
        EXPECT_EQ(testing_support::PixelOf(line, {0, 0}), want) << index;
        EXPECT_EQ(testing_support::PixelOf(line, {line.width() - 1, 0}), want) << index;
    }
}

TEST_F(HowToPlayTest, HeadingsAndButtonCarryTheirCaptions)
{
    EXPECT_EQ(Control<QLabel>(window, "Label1").text(), "Controls");
    EXPECT_EQ(Control<QLabel>(window, "Label2").text(), "Options:");
    EXPECT_EQ(Control<QLabel>(window, "Label3").text(), "Bonuses");
    QPushButton& ok = Control<QPushButton>(window, "cmdOK");
    EXPECT_EQ(ok.text(), "&Ok");
    // QDialog presses its default button on Enter, which is how Enter can close the window from
    // other controls.
    EXPECT_TRUE(ok.isDefault());
}

TEST_F(HowToPlayTest, TextsHoldTheirLinesByteForByte)
{
    for (const Text& want : kTexts) {
        frontend::TextBox& box = text(want.name);
        EXPECT_EQ(box.text(), want.text) << want.name;
        // On the screen each CR LF ends a line, and the last one leaves an empty last line.
        QString shown = QString::fromLatin1(want.text);
        shown.replace("\r\n", "\n");
        EXPECT_EQ(box.toPlainText(), shown) << want.name;
        // txtControl has eight lines, so its last CR LF opens a ninth, empty block; losing that CR
        // LF would show up here.
        EXPECT_TRUE(box.document()->lastBlock().text().isEmpty()) << want.name;
        EXPECT_TRUE(box.isReadOnly()) << want.name;
        EXPECT_EQ(box.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn) << want.name;
    }
}

TEST_F(HowToPlayTest, TypingIntoTheTextsChangesNothing)
{
    ASSERT_TRUE(ShowActive(window));
    // The clipboard needs content, or Ctrl+V would change nothing even in an editable box.
    QApplication::clipboard()->setText("pasted");
    for (const Text& want : kTexts) {
        frontend::TextBox& box = text(want.name);
        box.setFocus();
        QTest::keyClicks(&box, "typed");
        for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete})
            QTest::keyClick(&box, key);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        // Cut comes last and with everything selected: in an editable box it would leave no text
        // at all.
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
        QString shown = QString::fromLatin1(want.text);
        shown.replace("\r\n", "\n");
        EXPECT_EQ(box.toPlainText(), shown) << want.name;
        EXPECT_EQ(box.text(), want.text) << want.name;
        EXPECT_TRUE(window.isVisible()) << want.name;
    }
}

TEST_F(HowToPlayTest, LongTextsScroll)
{
    ASSERT_TRUE(ShowActive(window));
    for (const char* name : {"txtControl", "txtOptions", "txtBonuses"}) {
        frontend::TextBox& box = text(name);
        QScrollBar* bar = box.verticalScrollBar();
        // A maximum of 0 would mean that the whole text fits and there is nothing to scroll.
        EXPECT_GT(bar->maximum(), 0) << name << " holds more than it shows";
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        EXPECT_GT(bar->value(), 0) << name;
    }
}

TEST_F(HowToPlayTest, PictureBoxesShowTheirPicturesInsideASunkenBorder)
{
    struct Case {
        const char* name;
        QImage picture;
    };
    const std::vector<Case> cases {
        {"Picture1", assets::KeyboardIcon(32)},
        {"Picture2", assets::OptionsIcon()},
        {"Picture3", platform::asImage(Pictures().shieldSprite)},
    };
    window.show();
    for (const Case& c : cases) {
        auto& box = Control<frontend::PictureBox>(window, c.name);
        EXPECT_EQ(box.picture(), c.picture) << c.name;
        EXPECT_EQ(box.size(), c.picture.size() + QSize(4, 4)) << c.name;
        EXPECT_TRUE(box.focusPolicy() & Qt::TabFocus) << c.name;

        const QImage shown = box.grab().toImage();
        const QColor background = box.palette().color(box.backgroundRole());
        // Outer ring grey at the top left, white at the bottom right.
        EXPECT_EQ(shown.pixelColor(0, 0), QColor(0x80, 0x80, 0x80)) << c.name;
        EXPECT_EQ(shown.pixelColor(box.width() - 1, box.height() - 1), QColor(0xFF, 0xFF, 0xFF)) << c.name;
        // The picture sits at the inner top-left corner; transparent parts show the background.
        int compared = 0;
        for (int y = 0; y < c.picture.height(); ++y)
            for (int x = 0; x < c.picture.width(); ++x) {
                const QColor source = c.picture.pixelColor(x, y);
                // Only fully transparent pixels take the background. A half-transparent one would
                // be compared unblended, so the pictures need pixels that are either clear or
                // solid.
                const QColor want = source.alpha() == 0 ? background : source;
                if (shown.pixelColor(x + 2, y + 2) != want) {
                    ADD_FAILURE() << c.name << " differs at " << x << "," << y;
                    // Ends both loops, so a wrong picture gives one message here instead of one
                    // for each pixel. A mismatch at the first pixel of a 32 by 32 picture leaves
                    // compared at 1, not 1024, and the count below fails as well.
                    x = c.picture.width();
                    y = c.picture.height();
                }
                ++compared;
            }
        EXPECT_EQ(compared, c.picture.width() * c.picture.height()) << c.name;
    }
}

TEST_F(HowToPlayTest, TabFollowsTheDesignAndSkipsTheHeadings)
{
    ASSERT_TRUE(ShowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), &Control(window, "Picture1"));
    // Tab order is not the order on the screen: txtOptions comes before Picture2, though Picture2
    // stands to its left. The headings are not in the list, as they must not take the focus.
    EXPECT_EQ(testing_support::TabWalk(10),
        QStringList({"Picture1", "txtControl", "txtOptions", "Picture2", "Picture3", "txtBonuses", "cmdOK"}));
}

TEST_F(HowToPlayTest, EscapeLeavesItOpen)
{
    ASSERT_TRUE(ShowActive(window));
    // QDialog rejects on Escape by default, which would hide the window and emit finished; the spy
    // must exist before the first key to count it.
    QSignalSpy finished(&window, &QDialog::finished);
    for (const char* name : {"Picture1", "txtControl", "txtOptions", "Picture2", "Picture3", "txtBonuses", "cmdOK"}) {
        Control(window, name).setFocus();
        PressOnFocus(Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible()) << name;
    }
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(HowToPlayTest, EnterClosesItWhereverTheFocusIs)
{
    for (const char* name : {"Picture1", "txtControl", "txtOptions", "Picture2", "Picture3", "txtBonuses", "cmdOK"}) {
        // Enter closes the window, so each focus position needs a new one.
        frontend::HowToPlayWindow help(Pictures());
        ASSERT_TRUE(ShowActive(help));
        help.findChild<QWidget*>(name)->setFocus();
        PressOnFocus(Qt::Key_Return);
        EXPECT_FALSE(help.isVisible()) << name;
    }
}

TEST_F(HowToPlayTest, OkClosesAndDestroysIt)
{
    platform::WindowSlot<frontend::HowToPlayWindow> slot([] { return new frontend::HowToPlayWindow(Pictures()); });
    frontend::HowToPlayWindow& help = slot.show();
    QTest::mouseClick(help.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    // No event loop runs here, so the pending deletion has to be carried out by hand. After it,
    // help refers to a destroyed object and must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(slot.exists());

    // A second show() has to build a new window. Index 2 is txtBonuses, so reordering kTexts
    // breaks this check.
    frontend::HowToPlayWindow& again = slot.show();
    EXPECT_EQ(again.findChild<frontend::TextBox*>("txtBonuses")->text(), kTexts[2].text);
    again.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
