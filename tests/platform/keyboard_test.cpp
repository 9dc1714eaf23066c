#include "platform/keyboard.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using platform::Key;

void Send(QWidget& target, QEvent::Type type, int key, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(&target, &event);
}

class KeyboardTest : public ::testing::Test {
protected:
    platform::KeyboardMonitor keys;
    QWidget window;
};

TEST_F(KeyboardTest, PressSetsAndReleaseClearsEachGameKey)
{
    const std::pair<int, Key> table[] = {{Qt::Key_Left, Key::Left}, {Qt::Key_Right, Key::Right},
        {Qt::Key_Up, Key::Up}, {Qt::Key_Down, Key::Down}, {Qt::Key_PageUp, Key::PageUp},
        {Qt::Key_Space, Key::Space}};
    for (const auto& [qtKey, key] : table) {
        EXPECT_FALSE(keys.isDown(key));
        Send(window, QEvent::KeyPress, qtKey);
        EXPECT_TRUE(keys.isDown(key));
        Send(window, QEvent::KeyRelease, qtKey);
        EXPECT_FALSE(keys.isDown(key));
    }
}

TEST_F(KeyboardTest, KeysAreIndependent)
{
    Send(window, QEvent::KeyPress, Qt::Key_Left);
    Send(window, QEvent::KeyPress, Qt::Key_Space);
    Send(window, QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_FALSE(keys.isDown(Key::Left));
    EXPECT_TRUE(keys.isDown(Key::Space));
    Send(window, QEvent::KeyPress, Qt::Key_A);
    EXPECT_FALSE(keys.isDown(Key::Right));
}

TEST_F(KeyboardTest, AutoRepeatIsNotANewPressOrARelease)
{
    Send(window, QEvent::KeyPress, Qt::Key_Right);
    Send(window, QEvent::KeyRelease, Qt::Key_Right, true);
    EXPECT_TRUE(keys.isDown(Key::Right)) << "a repeat's release pair keeps the key down";
    Send(window, QEvent::KeyPress, Qt::Key_Right, true);
    Send(window, QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_FALSE(keys.isDown(Key::Right));
    Send(window, QEvent::KeyPress, Qt::Key_Up, true);
    EXPECT_FALSE(keys.isDown(Key::Up)) << "a repeat alone is no press";
}

TEST_F(KeyboardTest, KeysActWhicheverWindowHasTheFocus)
{
    QDialog dialog;
    QLineEdit edit(&dialog);
    Send(edit, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_TRUE(keys.isDown(Key::Down));
    Send(edit, QEvent::KeyRelease, Qt::Key_Down);
    EXPECT_FALSE(keys.isDown(Key::Down));
}

TEST_F(KeyboardTest, LosingTheKeyboardReleasesEveryKey)
{
    Send(window, QEvent::KeyPress, Qt::Key_Left);
    Send(window, QEvent::KeyPress, Qt::Key_Space);
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(keys.isDown(Key::Left));
    EXPECT_FALSE(keys.isDown(Key::Space));
}

} // namespace
