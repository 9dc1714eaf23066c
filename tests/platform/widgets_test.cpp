// Centring: half the spare space, rounded down, from the area's origin.

#include "platform/widgets.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct CentreCase {
    const char* what;
    QRect area;
    QSize size;
    QPoint expected;
};

// For the odd origin, 101 + 701 / 2 gives 451. In the last case the spare height is -3, whose half
// rounds down to -2; plain integer division would cut it to -1.
const CentreCase kCases[] = {
    {"even spare space", {0, 0, 1280, 1024}, {346, 140}, {467, 442}},
    {"odd spare space", {0, 0, 1280, 1024}, {345, 139}, {467, 442}},
    {"even and odd across and down", {0, 0, 1024, 768}, {562, 507}, {231, 130}},
    {"a work area below a panel", {0, 24, 1024, 744}, {346, 140}, {339, 326}},
    {"a work area at an odd origin, odd in size", {101, 51, 801, 601}, {100, 100}, {451, 301}},
    {"a box no smaller than the area", {0, 0, 300, 200}, {300, 203}, {0, -2}},
};

TEST(CentredOrigin, IsTheOriginPlusHalfTheSpareSpaceRoundedDown)
{
    for (const CentreCase& c : kCases)
        EXPECT_EQ(platform::CentredOrigin(c.area, c.size), c.expected) << c.what;
}

TEST(CentreOnScreen, PutsTheClientAreaAtTheCentredOrigin)
{
    // Needs a running QApplication: without one there is no primary screen and a QWidget cannot be
    // built. The origin is added below because a work area need not start at (0, 0).
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QSize size : {QSize(346, 140), QSize(317, 356), QSize(411, 235)}) {
        QWidget window;
        // Fixing the size first matters, since the centred position depends on it and the window
        // is not shown here.
        window.setFixedSize(size);
        platform::CentreOnScreen(window);
        // The offscreen platform puts no frame round a window.
        const QPoint expected(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
        EXPECT_EQ(window.pos(), expected) << size.width() << " by " << size.height() << " on "
                                          << area.width() << " by " << area.height();
    }
}

} // namespace
