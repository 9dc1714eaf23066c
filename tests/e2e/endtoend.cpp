/*
 * Drives the game from outside, by sending keys and clicks to its windows and reading the pixels
 * of screenshots. A test writes its files first, then start-up leads through the splash window to
 * the main window, whose identifier the other steps take. Windows are told apart by title and,
 * where titles are shared, by width or by not being the main one. The picture helpers depend on
 * clientTop(), since their offsets count from the client area and not from the window's top.
 */
#include "tests/e2e/endtoend.h"

#include "tests/support/eventually.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace e2e {

const char* const kCleared = "None 0 0\r\nNone 0 0\r\nNone 0 0\r\nNone 0 0\r\nNone 0 0\r\n"
                             "None 0 0\r\nNone 0 0\r\nNone 0 0\r\nNone 0 0\r\nNone 0 0\r\n";

void Pause(std::chrono::milliseconds ms)
{
    QThread::msleep(static_cast<unsigned long>(ms.count()));
}

namespace {

// What follows main() takes seconds more in a sanitizer build on a busy
// machine: the leak check reads the whole heap.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::milliseconds kAfterMain = std::chrono::seconds(10);
#else
constexpr std::chrono::milliseconds kAfterMain = std::chrono::seconds(3);
#endif

} // namespace

void EndToEnd::SetUp()
{
    // A machine without a virtual X server skips these tests instead of failing them.
    if (!x.running())
        GTEST_SKIP() << "Xvfb could not be started";
}

void EndToEnd::writeGoodFiles()
{
    WriteFile(file("morvella.ini"), "[options]\r\nsound=0\r\nenemy=0\r\nplayer=0\r\n[Level]\r\nlevel=1\r\n");
    WriteFile(file("TopScores.dat"), kCleared);
}

// Returns an empty string on failure. The ASSERT macros need a function returning void, so this
// one records failures with EXPECT and leaves it to the caller to stop.
QString EndToEnd::startToMainWindow(bool expectErrorBox)
{
    EXPECT_TRUE(game.start());
    const auto splash = x.waitForWindow("Morvella");
    EXPECT_TRUE(splash);
    if (!splash)
        return {};
    if (expectErrorBox) {
        const auto box = x.waitForWindow("Error: 3");
        EXPECT_TRUE(box) << "a first run reports the missing top-scores file";
        if (box) {
            x.key(*box, "Return");
            EXPECT_TRUE(x.waitForNoWindow("Error: 3"));
        }
    }
    return passSplash(*splash);
}

// Sends Enter again and again for up to ten seconds, since an early press is lost, and returns an
// empty string after a recorded failure.
QString EndToEnd::passSplash(const QString& splash)
{
    // Enter does nothing until the sequence has enabled "&OK".
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        // The main window has the same title, so the identifier is compared to send Enter only
        // while the start-up window is the one found.
        if (x.findWindow("Morvella") == splash)
            x.key(splash, "Return");
        // The wait of up to 300 ms also spaces out the key presses.
        if (auto main = mainWindow(300ms))
            return *main;
    }
    ADD_FAILURE() << "the main window did not appear";
    return {};
}

std::optional<QString> EndToEnd::mainWindow(std::chrono::milliseconds timeout) const
{
    std::optional<QString> main;
    testing_support::Eventually(timeout, 20ms, [&] {
        for (const QString& window : x.findWindows("Morvella")) {
            // The start-up window is 346 wide, so 562 picks out the main window.
            if (x.geometry(window).width() == 562)
                main = window;
        }
        return main.has_value();
    });
    return main;
}

void EndToEnd::expectCleanExit(const QString& main, Game& which, std::chrono::milliseconds within)
{
    // Looked up before the exit, because a closed window can no longer be asked for it.
    const auto leader = x.clientLeader(main);
    ASSERT_TRUE(leader) << "the main window names its client leader";
    x.menu(main, "alt+f e");
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(x.waitForGone(*leader, within)) << "the program lets go of the display";
    EXPECT_LE(timer.elapsed(), within.count()) << "the program ends";
    // Leaving the display and ending the process are checked apart, so slow teardown after main()
    // does not count against the time limit.
    EXPECT_FALSE(which.running(kAfterMain)) << "the process ends";
    EXPECT_TRUE(which.output().isEmpty()) << "no console noise: " << which.output().toStdString();
}

int EndToEnd::clientTop(const QImage& main) const
{
    // A failed screenshot is empty: no border to find.
    if (main.width() <= 8 + 200 || main.height() <= 60)
        return -1;
    // Reads row y + 1 as well, up to row 60, which is why the check above demands a height of more
    // than 60.
    for (int y = 0; y < 60; ++y) {
        // Column 208 crosses the border's top edge, 7 rows below the client area's top: a grey row
        // directly above a darker one. If the pair starts at y = 30, the client area starts at 23.
        // Asking for both colours keeps a lone grey row from matching.
        if (main.pixelColor(8 + 200, y) == QColor(0x80, 0x80, 0x80) && main.pixelColor(8 + 200, y + 1) == QColor(0x40, 0x40, 0x40))
            return y - 7;
    }
    return -1;
}

// The picture starts two pixels inside the border's corner at (8, 7). A null image means that the
// border was not found, so callers must check before they compare.
QImage EndToEnd::playField(const QString& main) const
{
    const QImage shot = x.screenshot(main);
    const int top = clientTop(shot);
    return top < 0 ? QImage() : shot.copy(10, top + 9, 407, 488);
}

// A failed ASSERT leaves only this function, and the calling test goes on. For the ship button at
// 8 the click lands at (72, 55).
void EndToEnd::newGame(const QString& main, int shipButtonLeft)
{
    x.key(main, "ctrl+n");
    const auto ship = x.waitForWindow("Choose Your Ship");
    ASSERT_TRUE(ship);
    x.click(*ship, {shipButtonLeft + 64, 7 + 48});
    x.key(*ship, "Return");
    ASSERT_TRUE(x.waitForNoWindow("Choose Your Ship"));
}

std::optional<QString> EndToEnd::playToTheNamePrompt(const QString& main)
{
    newGame(main, 8);
    const std::optional<QString> over = flyUntilOtherWindow(main, 150s);
    if (!over) {
        ADD_FAILURE() << "the game ends";
        return std::nullopt;
    }
    x.key(*over, "Return");
    return x.waitForWindow("High Score!! :)");
}

std::optional<QString> EndToEnd::otherWindow(const QString& main) const
{
    for (const QString& window : x.findWindows("Morvella")) {
        if (window != main)
            return window;
    }
    return std::nullopt;
}

// The time limit is checked only between ways, so a call can overrun it by about one way, ten
// looks 50 ms apart. Returns nothing if no window came.
std::optional<QString> EndToEnd::flyUntilOtherWindow(const QString& main, std::chrono::milliseconds timeout,
    const std::function<void()>& afterSweep) const
{
    std::optional<QString> other;
    QElapsedTimer timer;
    timer.start();
    for (int sweep = 0; !other && timer.elapsed() < timeout.count(); ++sweep) {
        const char* key = sweep % 2 ? "Left" : "Right";
        x.keyDown(main, key);
        for (int i = 0; i < 10 && !other; ++i) {
            Pause(50ms);
            other = otherWindow(main);
        }
        // Sent even when the window has come, so no arrow key stays down for the steps that
        // follow.
        x.keyUp(main, key);
        // The default is an empty function, and calling that would throw.
        if (afterSweep)
            afterSweep();
    }
    return other;
}

QImage ShotsPanel(const QImage& main, int clientTop)
{
    return main.copy(424 + 15, clientTop + 228 + 16, 111, 44);
}

// Counts pixels, not icons, so the result is good for comparing two pictures; ShotsInPanel() gives
// the number of shots.
int RedInShotsPanel(const QImage& main, int clientTop)
{
    const QImage panel = ShotsPanel(main, clientTop);
    int red = 0;
    for (int y = 0; y < panel.height(); ++y) {
        for (int x = 0; x < panel.width(); ++x) {
            const QColor c = panel.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    }
    return red;
}

int ShotsInPanel(const QImage& main, int clientTop)
{
    // Icons stand in rows of ten, 10 pixels apart across and 12 down, from
    // x = 2; the fourth row is cut to the panel's height.
    const QImage panel = ShotsPanel(main, clientTop);
    int shots = 0;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 10; ++column) {
            bool red = false;
            // The fourth row would cover y = 36 to 45, but the panel is 44 high, so it stops at
            // 43.
            for (int y = 12 * row; y < std::min(12 * row + 10, panel.height()) && !red; ++y) {
                for (int x = 10 * column + 2; x < 10 * column + 12 && !red; ++x) {
                    const QColor c = panel.pixelColor(x, y);
                    red = c.red() > 150 && c.green() < 90 && c.blue() < 90;
                }
            }
            // One red pixel is enough for a place to count as one shot, so the result lies between
            // 0 and 40.
            shots += red;
        }
    }
    return shots;
}

} // namespace e2e
