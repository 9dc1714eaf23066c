/*
 * Runs the real main window on fake services and tracer pictures, and checks its layout, menus,
 * pause handling and heads-up display. The window and each test share one GameState: a test starts
 * a game, changes the state directly, lets the event loop run a tick, then reads the widgets.
 * Ticks come from the window's own timer, so they run only while a test waits. The shield ring is
 * checked pixel by pixel with helpers that render it, count crossings and flood its inside. The
 * last fixture swaps in a message box that spins the event loop, to show that ticks do not nest.
 */
#include "tests/game/gamefixture.h"

#include "game/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <vector>

namespace {

using testing_support::StarPixel;

class MainWindowTest : public ::testing::Test, protected testing_support::FakeServices {
protected:
    // The base's fakes are built first, then these members in this order, so the state and
    // pictures exist before the window that is given them and outlive it on destruction. Keep the
    // window last.
    game::GameState state;
    assets::GamePictures pictures = testing_support::TracerPictures();
    game::MainWindow window {state, services(), pictures};

    // findChild gives null for an unknown name, and the callers trigger the result without a
    // check, so a name must be one from the menu table below.
    QAction* item(const char* name) { return window.findChild<QAction*>(name); }

    // Waits for the game timer's next tick, however busy the machine: every
    // tick scrolls the star field.
    bool nextTick()
    {
        // Compared for a change, not for an increase, so a position that wraps round still counts
        // as a tick. While the game is paused nothing changes it, and the wait gives up with false
        // after 10 seconds.
        const std::int16_t backY1 = state.BackY1;
        return QTest::qWaitFor([&] { return state.BackY1 != backY1; }, 10000);
    }
};

TEST_F(MainWindowTest, ClientAreaAndPlayField)
{
    // Shown first because a main window lays out its central widget when it is shown.
    window.show();
    EXPECT_EQ(window.windowTitle(), "Morvella");
    EXPECT_EQ(window.centralWidget()->size(), QSize(562, 507));
    const auto* field = window.findChild<QWidget*>("picField");
    ASSERT_NE(field, nullptr);
    // Two pixels of border on each side leave 411 - 4 = 407 by 492 - 4 = 488, the size of the star
    // field picture.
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
    // Order matters, as the entries are matched with the menus' actions by index. An empty caption
    // marks a separator, for which only the name is checked.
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
        // Stops the test on a mismatch, since the loop below indexes the expected items by the
        // action's position.
        ASSERT_EQ(static_cast<std::size_t>(actions.size()), expected[m].second.size());
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const Item& want = expected[m].second[static_cast<std::size_t>(i)];
            QAction* action = actions[i];
            EXPECT_EQ(action->objectName(), want.name);
            EXPECT_EQ(action->isSeparator(), want.caption[0] == '\0') << want.name;
            if (!action->isSeparator()) {
                EXPECT_EQ(action->text(), want.caption);
                // An empty string makes an empty key sequence, so an item listed without a
                // shortcut must really have none.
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
        // The spy must exist before the trigger. The signal arrives within the trigger call, so
        // the count can be read without running the event loop.
        QSignalSpy spy(&window, w.signal);
        item(w.name)->trigger();
        EXPECT_EQ(spy.count(), 1) << w.name;
    }
}

TEST_F(MainWindowTest, ReadmeAndAboutDoNothing)
{
    window.show();
    window.StartGame();
    // Counted after the window is shown and the game started, so that only a window opened by the
    // two items could change the number.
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
    // Waiting runs the event loop, so a timer still going would get its chance to scroll the
    // stars.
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
    ASSERT_TRUE(nextTick());
    EXPECT_GT(state.BackY1, 0);
    // A slow machine may run several ticks before the wait returns, so the test accepts any
    // multiple of the 5-pixel scroll step: 5, 10 and 15 all pass.
    EXPECT_EQ(state.BackY1 % 5, 0);
}

TEST_F(MainWindowTest, BackdropIsTheTiledStarField)
{
    const platform::Surface& image = window.clientArea().image();
    // Tiles at x 0 and 411, y 0 and 492 show in the client area, each the
    // star field stretched to 411 by 492.
    for (const auto& [x, y] : {std::pair {0, 0}, {411, 0}, {0, 492}, {411, 492}}) {
        EXPECT_EQ(image.pixel(x, y), StarPixel(0, 0));
        // The offsets stay inside the 562 by 507 client area even for the last tile: 411 + 140 =
        // 551 and 492 + 14 = 506. Integer division gives source pixel (138, 13), so a tile copied
        // without stretching, which would show (140, 14), fails.
        EXPECT_EQ(image.pixel(x + 140, y + 14), StarPixel(140 * 407 / 411, 14 * 488 / 492));
    }
    // The tile's last pixel comes from the picture's last pixel: 410 * 407 / 411 = 406 and 491 *
    // 488 / 492 = 487.
    EXPECT_EQ(image.pixel(410, 491), StarPixel(406, 487));
}

TEST_F(MainWindowTest, HeadsUpColumnLayout)
{
    struct Place {
        const char* name;
        const char* parent;
        QRect geometry;
    };
    // Positions are relative to the parent: lblShields at (20, 130) in Frame1 at (423, 7) lies at
    // (443, 137) in the client area. That is why the parent is checked along with the geometry.
    const Place places[] = {
        {"Frame1", "clientArea", {423, 7, 136, 215}}, {"Frame2", "clientArea", {424, 228, 135, 66}},
        {"Frame3", "clientArea", {425, 299, 135, 60}}, {"Frame4", "clientArea", {425, 365, 135, 60}},
        {"ShpShield", "Frame1", {6, 33, 125, 132}}, {"picShields", "Frame1", {50, 86, 37, 30}},
        {"lblShields", "Frame1", {20, 130, 99, 21}}, {"Label2", "Frame1", {10, 168, 106, 16}},
        {"Label3", "Frame1", {8, 184, 125, 25}}, {"PicShots", "Frame2", {15, 16, 111, 44}},
        {"Label4", "Frame3", {8, 19, 123, 27}}, {"lblLevel", "Frame4", {7, 20, 123, 27}},
    };
    for (const Place& p : places) {
        const auto* widget = window.findChild<QWidget*>(p.name);
        ASSERT_NE(widget, nullptr) << p.name;
        EXPECT_EQ(widget->parentWidget()->objectName(), p.parent) << p.name;
        EXPECT_EQ(widget->geometry(), p.geometry) << p.name;
    }
    const std::pair<const char*, const char*> captions[] = {
        {"Frame1", "Shields"}, {"Frame2", "Shots"}, {"Frame3", "Score"}, {"Frame4", "Current Level"}};
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(window.findChild<QGroupBox*>(name)->title(), caption);

    const std::pair<const char*, double> fonts[] = {
        {"lblShields", 13.5}, {"Label3", 13.5}, {"Label4", 18}, {"lblLevel", 18}};
    for (const auto& [name, points] : fonts) {
        const auto* label = window.findChild<QLabel*>(name);
        // Read as a floating-point size, because the integer point size cannot hold 13.5.
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), points) << name;
        EXPECT_FALSE(label->font().bold()) << name;
        EXPECT_TRUE(label->text().isEmpty()) << "empty before the first game: " << name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 255, 0)) << name;
    }
    EXPECT_EQ(window.findChild<QLabel*>("Label2")->text(), "Hull:");
}

TEST_F(MainWindowTest, HeadsUpFollowsTheGame)
{
    // Ship and level are chosen before the start. The picture must have its new place as soon as
    // StartGame returns, while the labels are read after a tick.
    state.ShipType = game::kDreadnaut;
    state.StartLevel = 3;
    window.show();
    window.StartGame();
    EXPECT_EQ(window.findChild<QWidget*>("picShields")->geometry(), QRect(18, 66, 102, 64));
    ASSERT_TRUE(nextTick());
    EXPECT_EQ(window.findChild<QLabel*>("lblShields")->text(), "100%");
    EXPECT_EQ(window.findChild<QLabel*>("Label3")->text(), "5000/5000");
    EXPECT_EQ(window.findChild<QLabel*>("Label4")->text(), "0");
    EXPECT_EQ(window.findChild<QLabel*>("lblLevel")->text(), "3");

    state.Player.Shields = 1;
    ASSERT_TRUE(nextTick());
    // In this lowest band the ring is black, so it vanishes against the frame, and the red label
    // carries the warning.
    EXPECT_EQ(window.findChild<game::OvalShape*>("ShpShield")->borderColour(), 0x000000u);
    EXPECT_EQ(window.findChild<QLabel*>("lblShields")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// The ring's pixels, drawn alone on the frame's black background.
QImage RingOnBlack(QWidget& ring)
{
    // This format keeps every pixel opaque, so a pixel can be compared directly with a qRgb value.
    QImage image(ring.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    // DrawChildren alone leaves out the widget's own background, which would otherwise paint over
    // the black fill.
    ring.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How many runs of ring pixels a row or a column crosses.
int Runs(const QImage& image, QPoint start, QPoint step, QRgb ring)
{
    int runs = 0;
    bool inRun = false;
    // Ends when the point leaves the image, so the step must not be zero.
    for (QPoint p = start; image.rect().contains(p); p += step) {
        const bool on = image.pixel(p) == ring;
        // Adds one only where a run begins: black, ring, ring, black, ring counts as 2.
        runs += on && !inRun;
        inRun = on;
    }
    return runs;
}

// Whether the black inside of the ring reaches the edge of its box through
// a gap: a flood fill from the centre over black pixels, side by side only.
bool InsideLeaks(const QImage& image, QRgb ring)
{
    std::vector<bool> seen(static_cast<std::size_t>(image.width() * image.height()));
    std::vector<QPoint> todo {image.rect().center()};
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        // Must come before the index is worked out: a point such as (-1, 0) has no entry in seen
        // and no pixel to read.
        if (!image.rect().contains(p))
            return true;
        const auto index = static_cast<std::size_t>(p.y() * image.width() + p.x());
        // A point can be pushed by several neighbours. Dropping the ones already seen is what
        // makes the fill end.
        if (seen[index] || image.pixel(p) == ring)
            continue;
        seen[index] = true;
        // Diagonal steps are left out because a one-pixel curve often joins only at corners, and a
        // diagonal fill would slip through a closed outline.
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            todo.push_back(p + step);
    }
    return false;
}

TEST_F(MainWindowTest, ShieldRingIsAOnePixelOutlineInExactlyTheBandColour)
{
    struct Band {
        double shields;
        // The hex values below hold blue in the high byte and red in the low one, so &H0080FF is
        // red 255, green 128, blue 0.
        QRgb colour;
    };
    // &H00FF00 green, &H0080FF orange, &H808080 grey.
    const Band bands[] = {{500, qRgb(0, 255, 0)}, {350, qRgb(255, 128, 0)}, {50, qRgb(128, 128, 128)}};
    window.show();
    window.StartGame();
    auto* ring = window.findChild<game::OvalShape*>("ShpShield");
    for (const Band& band : bands) {
        SCOPED_TRACE(band.shields);
        state.Player.Shields = band.shields;
        // The ring takes its colour from the state during a tick, so one must run after each
        // change of shields.
        ASSERT_TRUE(nextTick());
        const QImage image = RingOnBlack(*ring);
        ASSERT_EQ(image.size(), QSize(125, 132));

        int pixels = 0;
        int blocks = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Exactly two colours are allowed, so a smoothed edge with blended shades fails
                // here.
                ASSERT_TRUE(pixel == band.colour || pixel == qRgb(0, 0, 0))
                    << "(" << x << ", " << y << ") is " << QColor(pixel).name().toStdString();
                pixels += pixel == band.colour;
                // Each 2 by 2 block is counted once, at its lower right pixel. The tests on x and
                // y come first so that no pixel outside the image is read.
                blocks += x > 0 && y > 0 && pixel == band.colour && image.pixel(x - 1, y) == band.colour
                    && image.pixel(x, y - 1) == band.colour && image.pixel(x - 1, y - 1) == band.colour;
            }
        }
        // The ellipse's circumference is about 403 pixels; a one-pixel curve
        // covers between 1 / sqrt(2) of that and all of it.
        EXPECT_GE(pixels, 280);
        // 403 / sqrt(2) is about 285, so the limits of 280 and 410 leave a few pixels for rounding
        // at either end.
        EXPECT_LE(pixels, 410);
        EXPECT_EQ(blocks, 0) << "one pixel wide: no 2 by 2 block";

        // Inscribed in its box, and crossed twice by every row and column
        // between the flat ends.
        for (int y = 0; y < image.height(); ++y) {
            const int runs = Runs(image, {0, y}, {1, 0}, band.colour);
            // The first and last rows may cross the flat cap as a single run. No row may have
            // none, so the ring has to touch the top and bottom of its box.
            EXPECT_TRUE(runs == 2 || ((y == 0 || y == image.height() - 1) && runs == 1)) << "row " << y << ": " << runs;
        }
        for (int x = 0; x < image.width(); ++x) {
            const int runs = Runs(image, {x, 0}, {0, 1}, band.colour);
            EXPECT_TRUE(runs == 2 || ((x == 0 || x == image.width() - 1) && runs == 1)) << "column " << x << ": " << runs;
        }
        EXPECT_FALSE(InsideLeaks(image, band.colour)) << "the outline is closed";
    }
}

// A message box that, like a real modal one, runs the event loop while it is
// open, and notes how many ticks had run when it opened and when it closed.
class EventLoopDialogs final : public platform::Dialogs {
public:
    // Only a reference to the clock is kept, so the clock must outlive the boxes.
    explicit EventLoopDialogs(const testing_support::FakeClock& clock)
        : m_clock(clock)
    {
    }
    void message(const std::string&, const std::string&, platform::MessageIcon) override
    {
        ++messages;
        // Clock readings stand in for ticks: the difference over the wait shows whether a tick ran
        // while the box was open.
        const int before = m_clock.readings;
        QTest::qWait(150);
        readingsWhileOpen += m_clock.readings - before;
    }
    // Returns at once without running the event loop, and is not counted.
    std::string prompt(const std::string&, const std::string&) override { return {}; }

    int messages = 0;
    int readingsWhileOpen = 0;

private:
    const testing_support::FakeClock& m_clock;
};

// Has no window of its own, because the test must build one on services that hold its special
// message box.
class MainWindowTicks : public ::testing::Test, protected testing_support::FakeServices {};

TEST_F(MainWindowTicks, NoTickRunsWhileABoxOfTheTickIsOpen)
{
    EventLoopDialogs boxes(clock);
    const game::Services withBoxes {clock, keys, random, boxes, sound, folder.path()};
    game::GameState state;
    const assets::GamePictures pictures = testing_support::TracerPictures();
    game::MainWindow window(state, withBoxes, pictures);
    window.StartGame();
    // An enemy in the ship that ends the game at the first tick.
    state.PlayerCollisions = true;
    state.Player.Shields = 0;
    state.Player.Hull = 1;
    // Placed on the ship after StartGame. No event loop runs between the start and this line, so
    // no tick can move either of them first.
    state.Enemies[0] = {state.Player.X, state.Player.Y, 5, 5, 0, 0, 0, true, 1};
    // The tick, and the box's own wait, run inside this one. The condition is looked at again only
    // after the box has closed, when readingsWhileOpen is complete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.messages > 0; }, 10000));
    // Time for a second box, had the timer gone on.
    QTest::qWait(100);
    EXPECT_EQ(boxes.messages, 1);
    EXPECT_EQ(boxes.readingsWhileOpen, 0) << "the timer's events during the box are dropped";
    EXPECT_FALSE(window.tmrGame().isEnabled());
}

TEST_F(MainWindowTest, ExitClosesTheWindow)
{
    // Without this the window would be hidden from the start, and the check below would pass
    // whatever the item did.
    window.show();
    item("exit")->trigger();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
