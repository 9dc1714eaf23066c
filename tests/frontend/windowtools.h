#pragma once

// Helpers for the front-end window tests: finding a control by its design
// name, walking the tab order by real Tab presses, reading pixels.

#include "assets/pictures.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace testing_support {

// The control named name, or a test failure.
template <typename T = QWidget>
T& Control(QWidget& window, const QString& name)
{
    T* control = window.findChild<T*>(name);
    if (!control) {
        ADD_FAILURE() << "no control " << name.toStdString();
        throw std::runtime_error("missing control");
    }
    return *control;
}

// Shows the window and waits until it has the focus, so that key presses go
// where a player's would.
inline bool ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// Presses a key on whatever has the focus, as the keyboard would.
inline void PressOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the focus";
    QTest::keyClick(target, key, modifiers);
}

// The names of the controls that Tab visits, starting with the one that has
// the focus, until the focus comes back to it (or count presses have passed).
inline QStringList TabWalk(int count)
{
    QStringList names;
    QWidget* first = QApplication::focusWidget();
    if (!first)
        return names;
    names << first->objectName();
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == first)
            break;
        names << now->objectName();
    }
    return names;
}

// The game's pictures, drawn once for the whole test binary.
inline const assets::GamePictures& Pictures()
{
    static const assets::GamePictures pictures = assets::DrawGamePictures();
    return pictures;
}

inline QColor PixelOf(QWidget& widget, QPoint at)
{
    return widget.grab().toImage().pixelColor(at);
}

} // namespace testing_support
