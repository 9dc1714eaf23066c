// Where the real program puts its windows, with a window manager that frames
// them and without one, and two looks at the main window: the shield ring's
// pixels, and a finished game that stays over.

#include "tests/e2e/endtoend.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace std::chrono_literals;
using e2e::EndToEnd;
using e2e::kCleared;
using e2e::Pause;
using e2e::SaveScreenshot;
using e2e::WriteFile;

// Where a window of this size stands centred in area, to the pixel: half the
// spare space from the area's origin, rounded down.
QPoint CentredOrigin(const QRect& area, const QSize& size)
{
    return area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
}

std::string Describe(const QRect& r)
{
    return QStringLiteral("(%1, %2) %3 by %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class WithWindowManager : public EndToEnd {
protected:
    void SetUp() override
    {
        EndToEnd::SetUp();
        if (IsSkipped())
            return;
        if (!x.startWindowManager())
            GTEST_SKIP() << "openbox could not be started on the test's X server (is the openbox package installed?)";
    }

    // The window with its frame: the client rectangle grown by the frame the
    // window manager reports.
    std::optional<QRect> outer(const QString& window) const
    {
        const auto frame = x.frameExtents(window);
        if (!frame)
            return std::nullopt;
        return x.geometry(window).marginsAdded(*frame);
    }

    // The window stands centred as a whole, frame and all. The game centres
    // it again once the frame is known, so this waits a little for that.
    void expectCentredWithFrame(const QString& window, const char* what) const
    {
        const QRect area = x.availableArea();
        std::optional<QRect> seen;
        QElapsedTimer timer;
        timer.start();
        do {
            seen = outer(window);
            if (seen && seen->topLeft() == CentredOrigin(area, seen->size()))
                return;
            Pause(50ms);
        } while (timer.elapsed() < 3000);
        ASSERT_TRUE(seen) << what << ": the window manager reports no frame";
        ADD_FAILURE() << what << " with its frame at " << Describe(*seen) << " (client area "
                      << Describe(x.geometry(window)) << ") is not centred on " << Describe(x.availableArea());
    }
};

TEST_F(WithWindowManager, StartUpWindowIsCentredWithItsFrame)
{
    writeGoodFiles();
    ASSERT_TRUE(game.start());
    const auto splash = x.waitForWindow("Morvella");
    ASSERT_TRUE(splash);
    expectCentredWithFrame(*splash, "the start-up window");
    EXPECT_TRUE(game.output().isEmpty()) << game.output().toStdString();
}

TEST_F(WithWindowManager, CentredWindowsAreCentredWithTheirFrames)
{
    writeGoodFiles();
    const QString main = startToMainWindow(false);
    ASSERT_FALSE(main.isEmpty());
    expectCentredWithFrame(main, "the main window");

    struct Window {
        const char* title;
        std::function<void()> open;
        std::function<void(const QString&)> close;
    };
    const Window windows[] = {
        {"High Scores", [&] { x.menu(main, "alt+f h"); }, [this](const QString& w) { x.click(w, {376 + 32, 288 + 12}); }},
        {"Choose Your Ship", [&] { x.key(main, "ctrl+n"); }, [this](const QString& w) { x.click(w, {347 + 31, 201 + 15}); }},
        {"How To Play", [&] { x.menu(main, "alt+f Right h"); }, [this](const QString& w) { x.key(w, "Return"); }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.title);
        w.open();
        const auto window = x.waitForWindow(w.title);
        ASSERT_TRUE(window);
        expectCentredWithFrame(*window, w.title);
        w.close(*window);
        EXPECT_TRUE(x.waitForNoWindow(w.title));
    }
    expectCleanExit(main);
}

// Without a window manager nothing reports a frame: the client areas stand
// centred, as they always have. On the 1024 by 768 screen the start-up
// window's spare space is even both ways, where halving from the last pixel
// would stand it one pixel up and left.
TEST_F(EndToEnd, WithoutAWindowManagerTheClientAreasAreCentred)
{
    writeGoodFiles();
    const QRect area = x.availableArea();
    auto expectClientCentred = [&](const QString& window, const char* what) {
        EXPECT_FALSE(x.frameExtents(window)) << what;
        const QRect client = x.geometry(window);
        EXPECT_EQ(client.topLeft(), CentredOrigin(area, client.size()))
            << what << " at " << Describe(client) << " is not centred on " << Describe(area);
    };

    ASSERT_TRUE(game.start());
    const auto splash = x.waitForWindow("Morvella");
    ASSERT_TRUE(splash);
    Pause(300ms); // time for a second placement, which must not come
    expectClientCentred(*splash, "the start-up window");

    const QString main = passSplash(*splash);
    ASSERT_FALSE(main.isEmpty());
    Pause(300ms);
    expectClientCentred(main, "the main window");

    x.menu(main, "alt+f h");
    const auto high = x.waitForWindow("High Scores");
    ASSERT_TRUE(high);
    Pause(300ms);
    expectClientCentred(*high, "the high-score window");
    EXPECT_TRUE(game.output().isEmpty()) << game.output().toStdString();
}

// The ring ShpShield during a game: a one-pixel outline whose pixels are the
// band's colour exactly, green for an Executioner at full shields.
TEST_F(EndToEnd, ShieldRingIsDrawnInExactlyTheBandColour)
{
    writeGoodFiles();
    const QString main = startToMainWindow(false);
    ASSERT_FALSE(main.isEmpty());
    newGame(main, 144); // the Executioner: 500 shields, above 475
    Pause(500ms);
    const QImage shot = x.screenshot(main);
    const int top = clientTop(shot);
    ASSERT_GE(top, 0);
    // Frame1 at (423, 7) of the client area, the ring's box at (6, 33) in it.
    const QRect box(423 + 6, top + 7 + 33, 125, 132);
    const QImage ring = shot.copy(box);
    SaveScreenshot(ring, "shield-ring");

    // Pixels within two pixels of the ideal ellipse: the ring and nothing
    // else, since the texts and the ship icon keep farther in.
    const double a = 62.0;
    const double b = 65.5;
    int exact = 0;
    int greenish = 0;
    for (int y = 0; y < ring.height(); ++y) {
        for (int x = 0; x < ring.width(); ++x) {
            const double dx = (x - a) / a;
            const double dy = (y - b) / b;
            const double off = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(a, b);
            if (std::abs(off) > 2)
                continue;
            const QColor c = ring.pixelColor(x, y);
            if (c == QColor(0, 255, 0))
                ++exact;
            else if (c.green() > c.red() + 16 && c.green() > c.blue() + 16)
                ++greenish;
        }
    }
    EXPECT_GE(exact, 280) << "the ring's pixels are pure green";
    EXPECT_EQ(greenish, 0) << "no blended, antialiased pixels";
}

// Options opened during a game, a new game started from the main window
// while it is open, and that game rammed to its end before Options closes:
// closing Options leaves the finished game frozen.
TEST_F(EndToEnd, AGameThatEndsWhileOptionsIsOpenStaysOver)
{
    WriteFile(file("TopScores.dat"), kCleared);
    WriteFile(file("morvella.ini"), "[options]\r\nsound=0\r\nenemy=0\r\nplayer=1\r\n[Level]\r\nlevel=20\r\n");
    const QString main = startToMainWindow(false);
    ASSERT_FALSE(main.isEmpty());
    newGame(main, 8);
    Pause(300ms);
    x.key(main, "ctrl+o");
    const auto options = x.waitForWindow("Options");
    ASSERT_TRUE(options);
    newGame(main, 8); // the Speeder: the weakest hull

    // Fly to and fro into the enemies until the game-over box comes.
    const std::optional<QString> over = flyUntilOtherWindow(main, 120s);
    ASSERT_TRUE(over) << "the game ends";
    x.key(*over, "Return");
    if (const auto prompt = x.waitForWindow("High Score!! :)", 2s)) {
        x.type(*prompt, "Ace");
        x.key(*prompt, "Return");
    }
    ASSERT_TRUE(x.waitForWindow("High Scores"));

    x.key(*options, "Escape");
    ASSERT_TRUE(x.waitForNoWindow("Options"));
    Pause(200ms);
    const QImage first = playField(main);
    Pause(1000ms);
    const QImage second = playField(main);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first, second) << "the finished game runs again";
    SaveScreenshot(second, "over-after-options");
    EXPECT_TRUE(game.running());
    EXPECT_TRUE(game.output().isEmpty()) << game.output().toStdString();
}

} // namespace
