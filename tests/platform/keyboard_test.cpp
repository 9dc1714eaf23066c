// The keyboard without an X server, as on the offscreen platform and Wayland:
// our own key events are all it knows.

#include "platform/keyboard.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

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

} // namespace
