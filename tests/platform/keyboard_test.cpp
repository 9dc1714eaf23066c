// The keyboard without an X server, as on the offscreen platform and Wayland,
// where our own key events are all it knows; and beside a server's keymap,
// whose view of a key may come before or after our event for it.

#include "platform/keyboard.h"

#include "platform/keymap.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::Key;

// Pairs each Qt key code with the key the monitor reports for it, so that the loops below put
// every game key through the same steps.
constexpr std::pair<int, Key> kGameKeys[] = {{Qt::Key_Left, Key::Left}, {Qt::Key_Right, Key::Right},
    {Qt::Key_Up, Key::Up}, {Qt::Key_Down, Key::Down}, {Qt::Key_PageUp, Key::PageUp}, {Qt::Key_Space, Key::Space}};

// sendEvent delivers before it returns, so a poll right after this call already sees the effect
// and no event loop has to run.
void Send(QWidget& target, QEvent::Type type, int key, bool autoRepeat = false,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
    QCoreApplication::sendEvent(&target, &event);
}

void Tap(QWidget& target, int key)
{
    Send(target, QEvent::KeyPress, key);
    Send(target, QEvent::KeyRelease, key);
}

// A game runs: its timer is on.
class KeyboardTest : public ::testing::Test {
protected:
    // Each test gets a new fixture, so it starts with latching on and no key held or latched.
    KeyboardTest() { keys.setLatching(true); }

    platform::KeyboardMonitor keys;
    QWidget window;
};

// The first poll uses up the latch set by the press, so the second can be true only because the
// key is still held. After the release neither is left.
TEST_F(KeyboardTest, AHeldKeyCountsAtEveryPollUntilItsRelease)
{
    for (const auto& [qtKey, key] : kGameKeys) {
        EXPECT_FALSE(keys.pressed(key));
        Send(window, QEvent::KeyPress, qtKey);
        EXPECT_TRUE(keys.pressed(key));
        EXPECT_TRUE(keys.pressed(key));
        Send(window, QEvent::KeyRelease, qtKey);
        EXPECT_FALSE(keys.pressed(key));
    }
}

TEST_F(KeyboardTest, ATapBetweenTwoPollsCountsAtTheNextPollOnly)
{
    // The child ignores keys, so each event reaches the window as well and
    // passes the filter twice.
    QWidget child(&window);
    for (const auto& [qtKey, key] : kGameKeys) {
        Send(child, QEvent::KeyPress, qtKey);
        Send(child, QEvent::KeyRelease, qtKey);
        EXPECT_TRUE(keys.pressed(key));
        EXPECT_FALSE(keys.pressed(key)) << "counted once";
    }
    // Two taps before one poll are one press since that poll.
    Send(window, QEvent::KeyPress, Qt::Key_Space);
    Send(window, QEvent::KeyRelease, Qt::Key_Space);
    Send(window, QEvent::KeyPress, Qt::Key_Space);
    Send(window, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_TRUE(keys.pressed(Key::Space));
    EXPECT_FALSE(keys.pressed(Key::Space));
}

TEST_F(KeyboardTest, APollConsumesOnlyTheLatchOfItsOwnKey)
{
    Send(window, QEvent::KeyPress, Qt::Key_Left);
    Send(window, QEvent::KeyRelease, Qt::Key_Left);
    Send(window, QEvent::KeyPress, Qt::Key_Space);
    Send(window, QEvent::KeyRelease, Qt::Key_Space);
    // Right is polled first, while the presses of Left and Space are still waiting, to show that a
    // poll of one key does not clear the others.
    EXPECT_FALSE(keys.pressed(Key::Right));
    EXPECT_TRUE(keys.pressed(Key::Left));
    EXPECT_TRUE(keys.pressed(Key::Space));
    Send(window, QEvent::KeyPress, Qt::Key_A);
    EXPECT_FALSE(keys.pressed(Key::Up)) << "other keys are no game keys";
}

TEST_F(KeyboardTest, AutoRepeatIsNotANewPressOrARelease)
{
    Send(window, QEvent::KeyPress, Qt::Key_Right);
    EXPECT_TRUE(keys.pressed(Key::Right));
    // X11 reports a held key as pairs of release and press marked as repeats; taking this release
    // at face value would drop a key still held.
    Send(window, QEvent::KeyRelease, Qt::Key_Right, true);
    EXPECT_TRUE(keys.pressed(Key::Right)) << "a repeat's release pair keeps the key down";
    // The latch was used up by the first poll. Had this repeat set it again, the poll after the
    // real release would still return true.
    Send(window, QEvent::KeyPress, Qt::Key_Right, true);
    Send(window, QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_FALSE(keys.pressed(Key::Right)) << "a repeat latches nothing";
    Send(window, QEvent::KeyPress, Qt::Key_Up, true);
    EXPECT_FALSE(keys.pressed(Key::Up)) << "a repeat alone is no press";
}

// The dialog is no child of the fixture's window, and the line edit handles keys itself, yet its
// events have to count all the same.
TEST_F(KeyboardTest, KeysActWhicheverOfOurWindowsHasTheFocus)
{
    QDialog dialog;
    QLineEdit edit(&dialog);
    Send(edit, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_TRUE(keys.pressed(Key::Down));
    EXPECT_TRUE(keys.pressed(Key::Down));
    Send(edit, QEvent::KeyRelease, Qt::Key_Down);
    EXPECT_FALSE(keys.pressed(Key::Down));
}

TEST_F(KeyboardTest, LosingTheKeyboardReleasesEveryKeyButKeepsUnpolledPresses)
{
    Send(window, QEvent::KeyPress, Qt::Key_Left);
    Send(window, QEvent::KeyPress, Qt::Key_Space);
    // This poll spends the latch of Left, so only its held state remains and the deactivation ends
    // it. Space has not been polled, so its latch survives for one poll.
    EXPECT_TRUE(keys.pressed(Key::Left));
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(keys.pressed(Key::Left));
    EXPECT_TRUE(keys.pressed(Key::Space)) << "pressed since the previous poll";
    EXPECT_FALSE(keys.pressed(Key::Space));
}

// The first loop polls while latching is off. The second leaves its taps unpolled until latching
// is on, so a press that was merely stored would show up there.
TEST_F(KeyboardTest, APressMadeWhileTheTimerIsOffNeverActs)
{
    keys.setLatching(false);
    for (const auto& [qtKey, key] : kGameKeys) {
        Tap(window, qtKey);
        EXPECT_FALSE(keys.pressed(key)) << "no tick polls while the timer is off";
    }
    for (const auto& [qtKey, key] : kGameKeys)
        Tap(window, qtKey);
    keys.setLatching(true);
    for (const auto& [qtKey, key] : kGameKeys)
        EXPECT_FALSE(keys.pressed(key)) << "nor at the first poll after it starts";
}

TEST_F(KeyboardTest, SwitchingTheTimerDropsEveryPressNotYetPolled)
{
    // Paused and resumed, or started afresh while running (a new game).
    for (const bool pause : {true, false}) {
        SCOPED_TRACE(pause ? "paused and resumed" : "started again");
        for (const auto& [qtKey, key] : kGameKeys)
            Tap(window, qtKey);
        // Without the pause, the call below sets a value that is already set, and it must drop the
        // waiting presses even so.
        if (pause)
            keys.setLatching(false);
        keys.setLatching(true);
        for (const auto& [qtKey, key] : kGameKeys)
            EXPECT_FALSE(keys.pressed(key));
        Tap(window, Qt::Key_Space);
        EXPECT_TRUE(keys.pressed(Key::Space)) << "presses latch again once it runs";
    }
}

TEST_F(KeyboardTest, AKeyHeldWhenTheTimerStartsCountsUntilItsRelease)
{
    keys.setLatching(false);
    Send(window, QEvent::KeyPress, Qt::Key_Left);
    Send(window, QEvent::KeyPress, Qt::Key_Space);
    Send(window, QEvent::KeyRelease, Qt::Key_Space);
    // Starting clears latches but not held keys: Left is still down and counts at every poll,
    // while the tap of Space is gone.
    keys.setLatching(true);
    EXPECT_TRUE(keys.pressed(Key::Left));
    EXPECT_TRUE(keys.pressed(Key::Left));
    EXPECT_FALSE(keys.pressed(Key::Space)) << "released before the start";
    Send(window, QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_FALSE(keys.pressed(Key::Left));
}

// With NumLock off the keypad's arrows and Page Up arrive as the same keys,
// marked as the keypad's.
TEST_F(KeyboardTest, TheKeypadsKeysCountLikeTheMainOnes)
{
    for (const auto& [qtKey, key] : kGameKeys) {
        // The keypad has no space key.
        if (key == Key::Space)
            continue;
        Send(window, QEvent::KeyPress, qtKey, false, Qt::KeypadModifier);
        EXPECT_TRUE(keys.pressed(key));
        EXPECT_TRUE(keys.pressed(key)) << "held";
        Send(window, QEvent::KeyRelease, qtKey, false, Qt::KeypadModifier);
        EXPECT_FALSE(keys.pressed(key));
        Send(window, QEvent::KeyPress, qtKey, false, Qt::KeypadModifier);
        Send(window, QEvent::KeyRelease, qtKey, false, Qt::KeypadModifier);
        EXPECT_TRUE(keys.pressed(key)) << "tapped";
        EXPECT_FALSE(keys.pressed(key));
    }
    // The keypad's 4 shares its key with the left arrow, so the code Qt sends has to decide, not
    // the keypad modifier.
    Send(window, QEvent::KeyPress, Qt::Key_4, false, Qt::KeypadModifier);
    EXPECT_FALSE(keys.pressed(Key::Left)) << "with NumLock on it is a digit";
}

// The server's keymap as the test sets it; counts the round trips.
class FakeKeymap final : public platform::Keymap {
public:
    FakeKeymap(const std::array<bool, platform::kKeyCount>& down, int& readings)
        : m_down(down)
        , m_readings(readings)
    {
    }
    std::array<bool, platform::kKeyCount> down() const override
    {
        ++m_readings;
        return m_down;
    }
    bool follow(const void*) override { return false; }

private:
    const std::array<bool, platform::kKeyCount>& m_down;
    int& m_readings;
};

// A tick polls each key once, and all six share one round trip to the server.
TEST(KeyboardBesideTheServersKeymap, OneReadingServesOneTick)
{
    std::array<bool, platform::kKeyCount> server {};
    int readings = 0;
    platform::KeyboardMonitor keys(std::make_unique<FakeKeymap>(server, readings));
    keys.setLatching(true);
    auto tick = [&] {
        for (const auto& [qtKey, key] : kGameKeys)
            keys.pressed(key);
    };
    tick();
    EXPECT_EQ(readings, 1);
    tick();
    EXPECT_EQ(readings, 2) << "the next tick asks again";
    keys.pressed(Key::Left);
    keys.setLatching(false); // the cheat prompt, between Page Up and Space
    keys.setLatching(true);
    keys.pressed(Key::Space);
    EXPECT_EQ(readings, 4) << "a poll after the timer has been switched asks again";
}

// What happens to a key, in the order of a case: at the server, in the events
// that the toolkit hands us, at the polls of the ticks.
enum class Step {
    ServerDown,      // the key goes down at the server
    ServerUp,        // and up again
    PressEvent,      // its events reach us
    ReleaseEvent,
    RepeatEvents,    // a release and press pair of auto-repeat
    TimerSwitch,     // the game timer is switched off and on again
    KeyboardLost,    // another program takes the keyboard
    KeyboardGained,  // and we have it again
    PollSeesPressed, // a tick's poll of the key
    PollSeesNothing,
};

struct Ordering {
    const char* what;
    std::vector<Step> steps;
};

void PrintTo(const Ordering& ordering, std::ostream* out)
{
    *out << ordering.what;
}

class Orderings : public ::testing::TestWithParam<Ordering> {};

using enum Step;

// Every game key goes through the case at once, so each also shows that the
// others' doings leave it alone. A poll step polls each key once, as a tick
// does, and the next one is the next tick, however soon it comes.
TEST_P(Orderings, EachPressActsOnceOrAsLongAsItIsHeld)
{
    std::array<bool, platform::kKeyCount> server {};
    int readings = 0;
    platform::KeyboardMonitor keys(std::make_unique<FakeKeymap>(server, readings));
    keys.setLatching(true);
    QWidget window;
    int step = 0;
    for (const Step s : GetParam().steps) {
        ++step;
        for (const auto& [qtKey, key] : kGameKeys) {
            switch (s) {
            case ServerDown:
            case ServerUp:
                server[platform::KeyIndex(key)] = s == ServerDown;
                break;
            case PressEvent:
                Send(window, QEvent::KeyPress, qtKey);
                break;
            case ReleaseEvent:
                Send(window, QEvent::KeyRelease, qtKey);
                break;
            case RepeatEvents:
                Send(window, QEvent::KeyRelease, qtKey, true);
                Send(window, QEvent::KeyPress, qtKey, true);
                break;
            case PollSeesPressed:
            case PollSeesNothing:
                EXPECT_EQ(keys.pressed(key), s == PollSeesPressed) << "step " << step << ", key " << qtKey;
                break;
            default:
                break;
            }
        }
        if (s == TimerSwitch) {
            keys.setLatching(false);
            keys.setLatching(true);
        } else if (s == KeyboardLost || s == KeyboardGained) {
            QEvent change(s == KeyboardGained ? QEvent::ApplicationActivate : QEvent::ApplicationDeactivate);
            QCoreApplication::sendEvent(qApp, &change);
        }
    }
    for (const auto& [qtKey, key] : kGameKeys)
        EXPECT_FALSE(keys.pressed(key)) << "nothing left over, key " << qtKey;
}

INSTANTIATE_TEST_SUITE_P(KeyboardBesideTheServersKeymap, Orderings,
    ::testing::Values(
        Ordering {"PressEventBeforeThePoll",
            {ServerDown, PressEvent, PollSeesPressed, ServerUp, ReleaseEvent, PollSeesNothing}},
        Ordering {"PressEventAfterThePollThenTheRelease",
            {ServerDown, PollSeesPressed, PressEvent, ServerUp, ReleaseEvent, PollSeesNothing}},
        // The poll that finds the key up must not let its late press latch.
        Ordering {"KeyUpAtTheServerBeforeThePressEventComes",
            {ServerDown, PollSeesPressed, ServerUp, PollSeesNothing, PressEvent, ReleaseEvent, PollSeesNothing}},
        Ordering {"ATapBetweenTwoPolls",
            {ServerDown, PressEvent, ServerUp, ReleaseEvent, PollSeesPressed, PollSeesNothing}},
        // The release event lets the next press latch again.
        Ordering {"ALatePressThenATapBetweenTwoPolls",
            {ServerDown, PollSeesPressed, PressEvent, ServerUp, ReleaseEvent, ServerDown, PressEvent, ServerUp,
                ReleaseEvent, PollSeesPressed, PollSeesNothing}},
        Ordering {"HeldWithAutoRepeatAcrossPolls",
            {ServerDown, PollSeesPressed, PressEvent, PollSeesPressed, RepeatEvents, PollSeesPressed, ServerUp,
                ReleaseEvent, PollSeesNothing}},
        Ordering {"TheTimerSwitchedBetweenThePollAndTheLatePress",
            {ServerDown, PollSeesPressed, TimerSwitch, PressEvent, ServerUp, ReleaseEvent, PollSeesNothing}},
        // Held and let go while another program had the keyboard: we saw no
        // release, yet the next tap in our window counts.
        Ordering {"SeenDownElsewhereThenATapOfOurOwn",
            {KeyboardLost, ServerDown, PollSeesPressed, ServerUp, PollSeesNothing, KeyboardGained, ServerDown,
                PressEvent, ServerUp, ReleaseEvent, PollSeesPressed}},
        Ordering {"SeenDownThenReleasedElsewhereThenATapOfOurOwn",
            {ServerDown, PollSeesPressed, KeyboardLost, ServerUp, KeyboardGained, ServerDown, PressEvent, ServerUp,
                ReleaseEvent, PollSeesPressed}}),
    [](const ::testing::TestParamInfo<Ordering>& info) { return std::string(info.param.what); });

} // namespace
