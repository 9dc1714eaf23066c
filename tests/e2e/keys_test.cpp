// The keyboard as the game reads it, on a real X server: the server's keymap
// says which keys are down whichever client has the focus, the keypad's keys
// are the game keys too, a new keyboard mapping is followed, and a tap that
// falls between two ticks still counts once, but only while the game runs.

#include "assets/pictures.h"
#include "game/ships.h"
#include "platform/keyboard.h"
#include "tests/e2e/endtoend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcessEnvironment>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using e2e::Pause;
using e2e::SaveScreenshot;
using e2e::WriteFile;
using platform::Key;

// A keymap serves the polls of a few milliseconds; waiting this long between
// two steps makes the next poll ask the server again, as the next tick does.
constexpr auto kNextTick = 20ms;

struct XKey {
    const char* keysym; // as xdotool names it
    Key key;
};

constexpr XKey kGameKeys[] = {{"Left", Key::Left}, {"Right", Key::Right}, {"Up", Key::Up}, {"Down", Key::Down},
    {"Prior", Key::PageUp}, {"space", Key::Space}};
// With NumLock off, as a fresh server has it.
constexpr XKey kKeypadKeys[] = {{"KP_Left", Key::Left}, {"KP_Right", Key::Right}, {"KP_Up", Key::Up},
    {"KP_Down", Key::Down}, {"KP_Prior", Key::PageUp}};

// Our own connection to a private X server, so that the monitor reads its
// keymap while the test's widgets stay on the offscreen platform.
class ServerKeymap : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x.running())
            GTEST_SKIP() << "Xvfb could not be started";
        connection = xcb_connect(x.display().toLocal8Bit().constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
    }
    void TearDown() override
    {
        if (connection)
            xcb_disconnect(connection);
    }

    void xdotool(const char* action, const char* keysym)
    {
        ASSERT_TRUE(x.run("xdotool", {action, keysym}));
        Pause(kNextTick);
    }

    // Hands every event the server has sent us to the monitor, as the
    // toolkit's event loop does with its own connection; returns how many
    // were keyboard mappings.
    int deliverEvents(platform::KeyboardMonitor& keys)
    {
        // A round trip: whatever the server sent before its reply is queued.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        int mappings = 0;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            mappings += (event->response_type & 0x7f) == XCB_MAPPING_NOTIFY;
            keys.nativeEventFilter("xcb_generic_event_t", event, nullptr);
            std::free(event);
        }
        return mappings;
    }

    e2e::XServer x;
    xcb_connection_t* connection = nullptr;
};

TEST_F(ServerKeymap, AKeyHeldInAnyClientReadsDownUntilItsRelease)
{
    platform::KeyboardMonitor keys(connection);
    // The test process has no window on that server: whatever the keymap
    // says comes from another client. The keypad's keys are game keys too.
    for (const std::span<const XKey> table : {std::span<const XKey>(kGameKeys), std::span<const XKey>(kKeypadKeys)}) {
        for (const XKey& held : table) {
            SCOPED_TRACE(held.keysym);
            EXPECT_FALSE(keys.pressed(held.key));
            xdotool("keydown", held.keysym);
            for (const XKey& other : kGameKeys)
                EXPECT_EQ(keys.pressed(other.key), other.key == held.key) << other.keysym;
            Pause(kNextTick);
            EXPECT_TRUE(keys.pressed(held.key)) << "held, it counts at every poll";
            xdotool("keyup", held.keysym);
            EXPECT_FALSE(keys.pressed(held.key)) << "released, it reads up";
        }
    }
}

TEST_F(ServerKeymap, ANewKeyboardMappingIsFollowed)
{
    platform::KeyboardMonitor keys(connection);
    ASSERT_TRUE(x.run("xmodmap", {"-e", "keycode 65 = a A", "-e", "keycode 38 = space"}))
        << "xmodmap (x11-xserver-utils) remaps the keyboard";
    ASSERT_GT(deliverEvents(keys), 0) << "the server reports the new mapping";
    // xdotool looks the keys up afresh: space is keycode 38 now, and a is 65.
    xdotool("keydown", "space");
    EXPECT_TRUE(keys.pressed(Key::Space)) << "at its new keycode";
    xdotool("keyup", "space");
    EXPECT_FALSE(keys.pressed(Key::Space));
    xdotool("keydown", "a");
    EXPECT_FALSE(keys.pressed(Key::Space)) << "its old keycode is a now";
    xdotool("keyup", "a");
}

// Some layouts put one keysym on two keys. Left is then on three keycodes,
// the keypad's twin included, and each of them counts.
TEST_F(ServerKeymap, AGameKeyOnSeveralKeycodesReadsDownAtEach)
{
    ASSERT_TRUE(x.run("xmodmap", {"-e", "keycode 38 = Left"}))
        << "xmodmap (x11-xserver-utils) remaps the keyboard; Left stays at 113 as well";
    platform::KeyboardMonitor keys(connection);
    for (const char* keycode : {"38", "83", "113"}) {
        SCOPED_TRACE(keycode);
        xdotool("keydown", keycode);
        EXPECT_TRUE(keys.pressed(Key::Left));
        xdotool("keyup", keycode);
        EXPECT_FALSE(keys.pressed(Key::Left));
    }
}

TEST_F(ServerKeymap, OurOwnTapsStillCountOnceBesideTheKeymap)
{
    platform::KeyboardMonitor keys(connection);
    keys.setLatching(true); // the game timer runs
    QWidget window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    QCoreApplication::sendEvent(&window, &release);
    EXPECT_TRUE(keys.pressed(Key::Space)) << "the tap fell between two polls";
    Pause(kNextTick);
    EXPECT_FALSE(keys.pressed(Key::Space)) << "once";

    // The keymap, not the last event, says whether a key is down.
    QKeyEvent pressLeft(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &pressLeft);
    EXPECT_TRUE(keys.pressed(Key::Left));
    Pause(kNextTick);
    EXPECT_FALSE(keys.pressed(Key::Left)) << "the server never saw Left go down";
}

// Another program's window on the same display, for as long as the object lives.
class OtherProgram {
public:
    OtherProgram(const e2e::XServer& x, const QString& title)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", x.display());
        m_process.setProcessEnvironment(environment);
        // Below the main window, so that screenshots of the game show it whole.
        m_process.start("xmessage", {"-title", title, "-geometry", "+0+690", "This window has the keyboard."});
        m_process.waitForStarted(5000);
    }
    ~OtherProgram()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

private:
    QProcess m_process;
};

// Key taps played by the server itself, through XTEST: the press and the
// release go out together, the release to be played a set time after the
// press. A busy machine may stretch the sleep that a program such as xdotool
// takes between the two, and a key held that much longer is rightly seen down
// by more ticks; the server's own timing holds. Plain XCB has no binding for
// the extension, so its one request is put together here.
class ServerTaps {
public:
    explicit ServerTaps(const e2e::XServer& x)
        : m_connection(xcb_connect(x.display().toLocal8Bit().constData(), nullptr))
    {
    }
    ~ServerTaps() { xcb_disconnect(m_connection); }
    ServerTaps(const ServerTaps&) = delete;
    ServerTaps& operator=(const ServerTaps&) = delete;

    bool available()
    {
        if (xcb_connection_has_error(m_connection))
            return false;
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(m_connection, &m_xtest);
        return xtest && xtest->present;
    }

    // Returns once the server has played the release: it takes the next
    // request of this connection only then.
    void tap(std::uint8_t keycode, std::chrono::milliseconds hold)
    {
        fakeKey(XCB_KEY_PRESS, keycode, 0);
        fakeKey(XCB_KEY_RELEASE, keycode, static_cast<std::uint32_t>(hold.count()));
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    // XTEST's FakeInput, 36 bytes.
    struct FakeInput {
        std::uint8_t majorOpcode = 0; // filled in by XCB
        std::uint8_t minorOpcode = 0;
        std::uint16_t length = 0;
        std::uint8_t type = 0;
        std::uint8_t detail = 0;
        std::uint8_t pad0[2] {};
        std::uint32_t delayMs = 0;
        xcb_window_t root = XCB_NONE;
        std::uint8_t pad1[8] {};
        std::int16_t rootX = 0;
        std::int16_t rootY = 0;
        std::uint8_t pad2[7] {};
        std::uint8_t deviceId = 0;
    };
    static_assert(sizeof(FakeInput) == 36);

    void fakeKey(std::uint8_t type, std::uint8_t keycode, std::uint32_t delayMs)
    {
        constexpr std::uint8_t kFakeInput = 2;
        const xcb_protocol_request_t request {2, &m_xtest, kFakeInput, 1};
        FakeInput fake;
        fake.type = type;
        fake.detail = keycode;
        fake.delayMs = delayMs;
        // XCB writes its header into the two parts before the ones it is given.
        std::array<iovec, 4> parts {};
        parts[2] = {&fake, sizeof fake};
        xcb_send_request(m_connection, 0, parts.data() + 2, &request);
    }

    xcb_connection_t* m_connection;
    xcb_extension_t m_xtest {"XTEST", 0};
};

class Keys : public e2e::EndToEnd {
protected:
    // The main window in a new game of the Executioner: twenty shots in the
    // magazine, one a press, ten pixels a step. Player collisions are off,
    // so the game cannot end meanwhile.
    QString playExecutioner()
    {
        writeGoodFiles();
        const QString main = startToMainWindow(false);
        if (!main.isEmpty())
            newGame(main, 144);
        Pause(300ms);
        return main;
    }

    // The shot icons in the panel, one to a cell ten pixels wide and twelve
    // high, counted by the red of their cores.
    int shotIcons(const QImage& main, int top) const
    {
        const QImage panel = e2e::ShotsPanel(main, top);
        int icons = 0;
        for (int cellTop = 0; cellTop + assets::kShotSize <= panel.height(); cellTop += assets::kShotSize + 2) {
            for (int cellLeft = 2; cellLeft + assets::kShotSize <= panel.width(); cellLeft += 10) {
                int red = 0;
                for (int y = 0; y < assets::kShotSize; ++y) {
                    for (int x = 0; x < assets::kShotSize; ++x) {
                        const QColor c = panel.pixelColor(cellLeft + x, cellTop + y);
                        red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
                    }
                }
                icons += red >= 8;
            }
        }
        return icons;
    }

    // Where the left edge of the ship of that type is in the play field,
    // found by matching its sprite at its row; -1 when no frame matches well.
    int shipX(const QImage& field, std::size_t type) const
    {
        const int width = assets::kShipFrameWidth[type];
        const int height = assets::kShipFrameHeight[type];
        constexpr int kRow = 413; // Left and Right leave the start row alone
        const platform::Surface& sheet = pictures.picSprite[type];
        int bestX = -1;
        double best = 0;
        for (int frame = 1; frame < assets::kShipFrames; ++frame) {
            for (int left = 0; left + width <= field.width(); ++left) {
                int figure = 0;
                int same = 0;
                for (int y = 0; y < height; ++y) {
                    const auto* shown = reinterpret_cast<const QRgb*>(field.constScanLine(kRow + y));
                    for (int x = 0; x < width; ++x) {
                        const platform::Pixel sprite = sheet.pixel(frame * width + x, y);
                        if (sprite == platform::kBlack)
                            continue;
                        ++figure;
                        same += (shown[left + x] & 0xFFFFFFu) == (sprite & 0xFFFFFFu);
                    }
                }
                const double score = figure ? static_cast<double>(same) / figure : 0;
                if (score > best) {
                    best = score;
                    bestX = left;
                }
            }
        }
        // An enemy flying over the ship may hide part of it.
        return best >= 0.6 ? bestX : -1;
    }

    // The ship's left edge in the first of a few looks where no enemy hides
    // too much of it; the field is saved for review.
    int shipXOnScreen(const QString& main, const std::string& name, std::size_t type = game::kExecutioner) const
    {
        QImage field;
        for (int look = 0; look < 20; ++look) {
            field = playField(main);
            if (const int found = shipX(field, type); found >= 0) {
                SaveScreenshot(field, name);
                return found;
            }
            Pause(50ms);
        }
        SaveScreenshot(field, name);
        return -1;
    }

    // Holds a key until the ship's left edge reaches limit, however slowly a
    // busy machine runs the game, and gives where the ship got to. Without
    // auto-repeat a key that only our own events see makes one press, one
    // step, however long it is held: only the keymap takes the ship that far.
    // The key goes to the main window, or else to whichever has the keyboard.
    int holdUntil(const QString& main, const char* key, int limit, bool intoMain = true) const
    {
        x.run("xset", {"r", "off"});
        if (intoMain)
            x.keyDown(main, key);
        else
            x.run("xdotool", {"keydown", key});
        int reached = -1;
        QElapsedTimer held;
        held.start();
        do {
            Pause(300ms);
            reached = shipXOnScreen(main, std::string("held-") + key);
        } while (reached != limit && held.elapsed() < 15000);
        if (intoMain)
            x.keyUp(main, key);
        else
            x.run("xdotool", {"keyup", key});
        return reached;
    }

    const assets::GamePictures pictures = assets::DrawGamePictures();
};

TEST_F(Keys, EveryInstantSpaceTapFires)
{
    const QString main = playExecutioner();
    ASSERT_FALSE(main.isEmpty());
    const QImage before = x.screenshot(main);
    const int top = clientTop(before);
    ASSERT_GE(top, 0);
    ASSERT_EQ(shotIcons(before, top), 20) << "a full magazine";

    // Press and release back to back: both land between two ticks.
    x.focus(main);
    constexpr int kTaps = 15;
    for (int tap = 0; tap < kTaps; ++tap) {
        ASSERT_TRUE(x.run("xdotool", {"key", "--delay", "0", "space"}));
        Pause(250ms);
    }
    const QImage after = x.screenshot(main);
    SaveScreenshot(after, "instant-taps");
    EXPECT_EQ(shotIcons(after, top), 20 - kTaps) << "one shot a tap";
    expectCleanExit(main);
}

TEST_F(Keys, AnArrowHeldInAnotherProgramsWindowMovesTheShipToItsLimit)
{
    const QString main = playExecutioner();
    ASSERT_FALSE(main.isEmpty());
    ASSERT_EQ(shipXOnScreen(main, "held-elsewhere-start"), 176) << "the start position";

    const OtherProgram other(x, "Another program");
    const auto window = x.waitForWindow("Another program");
    ASSERT_TRUE(window) << "xmessage shows its window";
    ASSERT_FALSE(x.geometry(*window).intersects(x.geometry(main)));
    x.focus(*window);
    const auto focused = x.run("xdotool", {"getwindowfocus"});
    ASSERT_TRUE(focused);
    ASSERT_EQ(focused->trimmed(), *window) << "the other program has the keyboard";

    // XTEST presses the key on the server, whose events go to the focused
    // window, not to the game.
    for (const auto& [keysym, limit] : {std::pair {"Left", 6}, {"Right", 346}}) {
        // Right reaches its limit only if Left did not stick.
        EXPECT_EQ(holdUntil(main, keysym, limit, false), limit) << keysym;
    }
    expectCleanExit(main);
}

TEST_F(Keys, TheKeypadSteersAndOpensTheCheatPrompt)
{
    const QString main = playExecutioner();
    ASSERT_FALSE(main.isEmpty());
    ASSERT_EQ(shipXOnScreen(main, "keypad-start"), 176) << "the start position";
    for (const auto& [keysym, limit] : {std::pair {"KP_Left", 6}, {"KP_Right", 346}})
        EXPECT_EQ(holdUntil(main, keysym, limit), limit) << keysym << " held";
    x.key(main, "KP_Prior");
    const auto cheat = x.waitForWindow("Cheater!!!", 2s);
    ASSERT_TRUE(cheat) << "the keypad's Page Up opens the cheat prompt";
    x.key(*cheat, "Escape");
    EXPECT_TRUE(x.waitForNoWindow("Cheater!!!"));
    expectCleanExit(main);
}

TEST_F(Keys, SpaceFollowsANewKeyboardMapping)
{
    const QString main = playExecutioner();
    ASSERT_FALSE(main.isEmpty());
    const int top = clientTop(x.screenshot(main));
    ASSERT_GE(top, 0);
    ASSERT_TRUE(x.run("xmodmap", {"-e", "keycode 65 = a A", "-e", "keycode 38 = space"}))
        << "xmodmap (x11-xserver-utils) remaps the keyboard";
    // Without auto-repeat a key that only our own events see fires once,
    // however long it is held.
    ASSERT_TRUE(x.run("xset", {"r", "off"}));
    Pause(300ms);
    // xdotool presses space at its new keycode. A firing every six ticks
    // empties half the magazine in 1.2 s; it is held until then, however
    // slowly a busy machine runs the game.
    x.keyDown(main, "space");
    QImage held;
    QElapsedTimer holding;
    holding.start();
    do {
        Pause(300ms);
        held = x.screenshot(main);
    } while (shotIcons(held, top) > 11 && holding.elapsed() < 15000);
    x.keyUp(main, "space");
    SaveScreenshot(held, "space-remapped");
    EXPECT_LE(shotIcons(held, top), 11) << "Space held fires all the while";
    expectCleanExit(main);
}

// A new keyboard through XKB, which is all the toolkit hears of it: other
// keycodes for the same keys.
TEST_F(Keys, TheArrowsFollowANewKeyboard)
{
    const QString main = playExecutioner();
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(x.run("setxkbmap", {"-keycodes", "xfree86", "-layout", "us"}))
        << "setxkbmap (x11-xkb-utils) loads the old XFree86 keycodes, Left at 100 in place of 113";
    Pause(300ms);
    EXPECT_EQ(holdUntil(main, "Left", 6), 6) << "Left held at its new keycode";
    expectCleanExit(main);
}

// Quick taps of the arrows, as a player taps them: each moves the Speeder one
// step of twelve pixels. A tick may find a tap's key down at the server
// before the program has its press event; that press has then acted once.
TEST_F(Keys, EachArrowTapMovesTheShipOneStep)
{
    writeGoodFiles();
    const QString main = startToMainWindow(false);
    ASSERT_FALSE(main.isEmpty());
    ServerTaps taps(x);
    ASSERT_TRUE(taps.available()) << "the X server has XTEST";
    newGame(main, 8); // the Speeder
    Pause(300ms);
    constexpr std::size_t kShip = game::kSpeeder;
    constexpr int kStep = 12;
    int at = shipXOnScreen(main, "taps-start", kShip);
    ASSERT_EQ(at, 185) << "the start position";

    // Keycodes of the server's default keymap. A hold of 1 ms is shorter than
    // a tick's own work, so no two ticks find a tap down; one tap in twenty or
    // so is down when a tick polls.
    constexpr std::uint8_t kLeft = 113;
    constexpr std::uint8_t kRight = 114;
    constexpr auto kHold = 1ms;
    x.focus(main);
    constexpr int kTaps = 80;
    std::vector<std::string> wrong;
    for (int tap = 0; tap < kTaps; ++tap) {
        const bool left = tap % 2 == 0;
        taps.tap(left ? kLeft : kRight, kHold);
        Pause(150ms);
        // A slow machine may show the step late; then it is waited for.
        int now = shipXOnScreen(main, "taps-now", kShip);
        for (int look = 0; look < 20 && now == at; ++look) {
            Pause(100ms);
            now = shipXOnScreen(main, "taps-now", kShip);
        }
        ASSERT_GE(now, 0) << "the ship is found after tap " << tap;
        // A step too many stays on the screen; a screenshot taken while the
        // window was being redrawn does not.
        if (now - at != (left ? -kStep : kStep)) {
            Pause(300ms);
            now = shipXOnScreen(main, "taps-again", kShip);
        }
        if (now - at != (left ? -kStep : kStep))
            wrong.push_back(std::to_string(tap) + (left ? " Left: " : " Right: ") + std::to_string(now - at));
        at = now;
    }
    Pause(300ms);
    EXPECT_EQ(shipXOnScreen(main, "taps-end", kShip), at) << "no step comes late";
    EXPECT_TRUE(wrong.empty()) << "taps that moved other than one step (tap, key, pixels): "
                               << testing::PrintToString(wrong);
    expectCleanExit(main);
}

// Left on a second key, and on its own one still: either steers.
TEST_F(Keys, AnArrowOnTwoKeysSteersFromEither)
{
    const QString main = playExecutioner();
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(x.run("xmodmap", {"-e", "keycode 38 = Left"}))
        << "xmodmap (x11-xserver-utils) puts Left on keycode 38 too, beside 113";
    Pause(300ms);
    EXPECT_EQ(holdUntil(main, "38", 6), 6) << "keycode 38 held";
    ASSERT_EQ(holdUntil(main, "Right", 346), 346);
    EXPECT_EQ(holdUntil(main, "113", 6), 6) << "keycode 113 held";
    expectCleanExit(main);
}

// Keys pressed while no tick runs: in the ship dialog before the first game,
// in the paused main window, in Options, in How To Play, inside the cheat
// prompt. Each time the game goes on as it stood: no cheat prompt, no shot,
// no step.
TEST_F(Keys, KeysPressedWhileNoTickRunsActNever)
{
    writeGoodFiles();
    const QString main = startToMainWindow(false);
    ASSERT_FALSE(main.isEmpty());
    int top = -1;

    auto expectAsItStood = [&](const std::string& what) {
        SCOPED_TRACE(what);
        Pause(600ms);
        if (const auto cheat = x.findWindow("Cheater!!!")) {
            ADD_FAILURE() << "a cheat prompt opened";
            x.key(*cheat, "Escape");
            x.waitForNoWindow("Cheater!!!");
        }
        const QImage shot = x.screenshot(main);
        SaveScreenshot(shot, "stopped-" + what);
        EXPECT_EQ(shotIcons(shot, top), 20) << "no shot";
        EXPECT_EQ(shipXOnScreen(main, "stopped-ship-" + what), 176) << "no step";
    };
    // Types keys into the window of that title once it shows; they close it.
    auto typeInto = [&](const char* title, const char* keys) {
        const auto window = x.waitForWindow(title);
        ASSERT_TRUE(window) << title << " opens";
        x.key(*window, keys);
        EXPECT_TRUE(x.waitForNoWindow(title)) << title << " closes";
    };

    x.key(main, "ctrl+n");
    if (const auto ship = x.waitForWindow("Choose Your Ship")) {
        x.click(*ship, {8 + 200, 112 + 30}); // the ship text
        x.key(*ship, "Prior Left");
        x.click(*ship, {144 + 64, 7 + 48});
        x.key(*ship, "Return");
    } else {
        ADD_FAILURE() << "the ship dialog did not open";
    }
    ASSERT_TRUE(x.waitForNoWindow("Choose Your Ship"));
    top = clientTop(x.screenshot(main));
    ASSERT_GE(top, 0);
    expectAsItStood("ship-dialog-before-the-game");

    x.key(main, "F3");
    x.key(main, "Prior space Left Left Left");
    x.key(main, "F3");
    expectAsItStood("taps-while-paused");

    // The focus starts on "Play Sounds": ticked twice, it is as it was.
    x.key(main, "ctrl+o");
    typeInto("Options", "space space Escape");
    expectAsItStood("play-sounds-twice-then-escape");

    // Four tabs to the level scroll bar.
    x.key(main, "ctrl+o");
    typeInto("Options", "Tab Tab Tab Tab Right Right Escape");
    expectAsItStood("level-bar-right-twice-then-escape");

    // Two tabs to "&Ok".
    x.key(main, "ctrl+o");
    typeInto("Options", "Tab Tab space");
    expectAsItStood("space-on-ok");

    x.key(main, "F3");
    x.menu(main, "alt+f Right h");
    typeInto("How To Play", "Prior Return");
    x.key(main, "F3");
    expectAsItStood("how-to-play-while-paused");

    x.key(main, "Prior");
    typeInto("Cheater!!!", "Prior space Left x Return");
    expectAsItStood("typed-into-the-cheat-prompt");
    expectCleanExit(main);
}

// The road through a game over: keys at the name prompt and in High Scores
// act neither then nor in the next game.
TEST_F(Keys, KeysAtTheNamePromptAndInHighScoresActNever)
{
    WriteFile(file("TopScores.dat"), e2e::kCleared);
    WriteFile(file("morvella.ini"), "[options]\r\nsound=0\r\nenemy=0\r\nplayer=1\r\n[Level]\r\nlevel=20\r\n");
    const QString main = startToMainWindow(false);
    ASSERT_FALSE(main.isEmpty());
    const auto prompt = playToTheNamePrompt(main);
    ASSERT_TRUE(prompt) << "a score above 0 enters the empty table";
    x.key(*prompt, "Prior space Left Right");
    x.type(*prompt, "Ace");
    x.key(*prompt, "Return");
    const auto high = x.waitForWindow("High Scores");
    ASSERT_TRUE(high);
    x.key(*high, "Prior space");
    x.click(*high, {376 + 32, 288 + 12}); // "&Ok"
    ASSERT_TRUE(x.waitForNoWindow("High Scores"));

    newGame(main, 144); // the Executioner
    Pause(600ms);
    EXPECT_FALSE(x.findWindow("Cheater!!!")) << "no cheat prompt";
    const QImage shot = x.screenshot(main);
    const int top = clientTop(shot);
    ASSERT_GE(top, 0);
    EXPECT_EQ(shotIcons(shot, top), 20) << "no shot";
    EXPECT_EQ(shipXOnScreen(main, "after-the-name-prompt"), 176) << "no step";
    expectCleanExit(main);
}

} // namespace
