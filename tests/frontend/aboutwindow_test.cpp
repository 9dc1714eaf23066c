/*
 * Builds the about window without showing it and checks its title, fixed size, title bar buttons,
 * lack of child widgets and centred position.
 */
#include "frontend/aboutwindow.h"

#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(AboutWindowTest, EmptyFixedWindowWithACloseBoxOnly)
{
    frontend::AboutWindow about;
    EXPECT_EQ(about.windowTitle(), "Form1");
    EXPECT_EQ(about.size(), QSize(312, 213));
    EXPECT_EQ(about.minimumSize(), about.maximumSize()) << "the border is fixed";

    const Qt::WindowFlags flags = about.windowFlags();
    EXPECT_TRUE(about.isWindow());
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    EXPECT_TRUE(about.findChildren<QWidget*>().isEmpty()) << "it has no controls";
    EXPECT_FALSE(about.isVisible()) << "nothing shows it";
    const QPoint offset = about.frameGeometry().center() - about.screen()->availableGeometry().center();
    // Two pixels, both axes added, allow for rounding: an odd height such as 213 cannot sit
    // exactly in the middle of an even one.
    EXPECT_LE(offset.manhattanLength(), 2) << "centred on the screen";
}

} // namespace
