/*
 * Tests the palette pictures the dialogs use: ship pictures, title logo and icons. The picture
 * tests ask an assets function for a QImage, assert its size first so that the pixel reads after
 * it stay inside the image, and then check the colour table and the pixels. Appearance is judged
 * by counting: Count runs a colour test such as Grey or Yellow over a rectangle, and the result is
 * held against a threshold, so a picture may be redrawn in detail without breaking a test as long
 * as its general look stays.
 */
#include "assets/dialogpictures.h"

#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

// The opaque colours a picture shows, and how many of its pixels are transparent.
struct Use {
    std::set<QRgb> colours;
    int transparent = 0;
};

// A default QRect is null and stands for the whole image. The loops include bottom() and right(),
// because QRect counts them as the last row and column inside the area.
Use ColoursUsed(const QImage& image, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    Use use;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            // pixel() looks the index up in the colour table, so two entries with the same colour
            // count as one in the set.
            const QRgb c = image.pixel(x, y);
            if (qAlpha(c) == 0)
                ++use.transparent;
            else
                use.colours.insert(c);
        }
    return use;
}

// The area must lie inside the image, as nothing is clipped here. QRect(0, 0, 32, 8), for example,
// visits columns 0 to 31 and rows 0 to 7.
template <typename Test>
int Count(const QImage& image, QRect area, Test test)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixel(x, y)))
                ++count;
    return count;
}

// One colour bit is enough to be lit: (0, 0, 1) is, while opaque black and a fully transparent
// pixel are not.
bool Lit(QRgb c)
{
    return qAlpha(c) != 0 && (c & 0x00FFFFFFu) != 0;
}

// Green and blue are measured against red, with a little more room for blue: (100, 90, 110) is
// grey, (100, 100, 126) is not, its blue being 26 away.
bool Grey(QRgb c)
{
    return Lit(c) && qRed(c) > 90 && std::abs(qRed(c) - qGreen(c)) < 20 && std::abs(qRed(c) - qBlue(c)) < 25;
}

// Red must be more than twice each other channel: (130, 60, 60) passes, (130, 65, 0) fails because
// 130 is not above 130.
bool Red(QRgb c)
{
    return Lit(c) && qRed(c) > 120 && qRed(c) > 2 * qGreen(c) && qRed(c) > 2 * qBlue(c);
}

bool Green(QRgb c)
{
    return Lit(c) && qGreen(c) > 80 && qGreen(c) > qRed(c) + 30 && qGreen(c) > qBlue(c) + 30;
}

// Green is not looked at, so a cyan such as (0, 255, 255) counts as blue too.
bool Blue(QRgb c)
{
    return Lit(c) && qBlue(c) > 150 && qBlue(c) > qRed(c) + 60;
}

// The gap between green and blue keeps white and grey out: for (255, 200, 130) blue is below 140
// and passes, for white 255 is not below 195.
bool Yellow(QRgb c)
{
    return Lit(c) && qRed(c) > 180 && qGreen(c) > 130 && qBlue(c) < qGreen(c) - 60;
}

TEST(ShipPicture, EachShipHasItsSizeDepthAndColours)
{
    const struct {
        const char* name;
        int type;
        int width;
        int height;
        bool (*colour)(QRgb);
        // The least share of the lit pixels, not of the whole picture, that must have the colour.
        // The second ship has two rows, since hull and wings are different colours.
        double share;
    } cases[] = {
        {"Executioner", 0, 75, 62, Grey, 0.5},
        {"Dreadnaut", 1, 102, 64, Grey, 0.25},
        {"Dreadnaut's wings", 1, 102, 64, Red, 0.15},
        {"Speeder", 2, 37, 30, Green, 0.4},
    };
    for (const auto& c : cases) {
        const QImage picture = assets::ShipPicture(c.type);
        // A wrong size ends the test here; the corner reads below use the expected width and need
        // it to be right.
        ASSERT_EQ(picture.size(), QSize(c.width, c.height)) << c.name;
        EXPECT_EQ(picture.format(), QImage::Format_Indexed8) << c.name;
        EXPECT_LE(picture.colorCount(), 256) << c.name;
        EXPECT_GT(picture.colorCount(), 16) << c.name << " is shaded";
        EXPECT_EQ(picture.color(0), qRgb(0, 0, 0)) << c.name << " on opaque black";
        // The index is compared and not the colour, so a second black entry in the table would not
        // pass as background.
        for (const QPoint corner : {QPoint(0, 0), QPoint(c.width - 1, 0)})
            EXPECT_EQ(picture.pixelIndex(corner), 0) << c.name;
        // Lit pixels make up the figure. For the first ship more than 75 * 62 / 4 = 1162 of them
        // are required, which also keeps the share check below from passing on an empty picture.
        const int figure = Count(picture, picture.rect(), Lit);
        EXPECT_GT(figure, c.width * c.height / 4) << c.name;
        EXPECT_GT(Count(picture, picture.rect(), c.colour), c.share * figure) << c.name;
        EXPECT_GT(Count(picture, picture.rect(), Blue), 0) << c.name << " has its blue";
    }
}

TEST(ShipPicture, NoneForAnUnknownType)
{
    for (int type : {-1, 3, 100})
        EXPECT_TRUE(assets::ShipPicture(type).isNull()) << type;
}

TEST(ShipPicture, NoseUpEngineGlowAtTheBottom)
{
    // The distance of more than 100 between red and blue keeps white and grey highlights from
    // counting as hot.
    const auto hot = [](QRgb c) { return Lit(c) && qRed(c) > 220 && qGreen(c) > 100 && qRed(c) - qBlue(c) > 100; };
    for (int type = 0; type < 3; ++type) {
        const QImage picture = assets::ShipPicture(type);
        const int h = picture.height();
        // Walks up from the last row to the first one with a lit pixel. A picture with nothing lit
        // stops at row 0 and then fails the check on lowest.
        int lowest = h - 1;
        while (lowest > 0 && Count(picture, QRect(0, lowest, picture.width(), 1), Lit) == 0)
            --lowest;
        // The exhaust is the lowest part of the craft, warm to its tip; the nose
        // at the top has nothing hot about it.
        const QRect tail(0, lowest, picture.width(), 1);
        EXPECT_GT(lowest, h * 3 / 4) << type;
        // Both counts cover the same row, and the first test is the stricter one, so they are
        // equal only when every lit pixel there is warm.
        EXPECT_EQ(Count(picture, tail, [](QRgb c) { return Lit(c) && qRed(c) > 2 * qBlue(c); }), Count(picture, tail, Lit)) << type;
        EXPECT_GT(Count(picture, QRect(0, h / 2, picture.width(), h - h / 2), hot), 0) << type;
        EXPECT_EQ(Count(picture, QRect(0, 0, picture.width(), h / 4), hot), 0) << type;
    }
}

TEST(TitleLogo, PaletteWithTransparentBlack)
{
    const QImage logo = assets::TitleLogo();
    ASSERT_EQ(logo.size(), QSize(275, 63));
    EXPECT_EQ(logo.format(), QImage::Format_Indexed8);
    ASSERT_GT(logo.colorCount(), 16);
    EXPECT_LE(logo.colorCount(), 256);
    // Unlike the ship pictures, whose entry 0 is opaque black, the logo has a transparent entry 0.
    EXPECT_EQ(logo.color(0), qRgba(0, 0, 0, 0));
    for (int i = 1; i < logo.colorCount(); ++i)
        EXPECT_EQ(qAlpha(logo.color(i)), 255) << "entry " << i;
    // Black is entry 0 and nothing else: the star field shows round the figure only.
    for (int i = 1; i < logo.colorCount(); ++i)
        EXPECT_NE(logo.color(i) & 0x00FFFFFFu, 0u) << "entry " << i;
    for (const QPoint corner : {QPoint(0, 0), QPoint(274, 0), QPoint(0, 62), QPoint(274, 62)})
        EXPECT_EQ(logo.pixelIndex(corner), 0);
    const Use use = ColoursUsed(logo);
    EXPECT_GT(use.transparent, logo.width() * logo.height() / 3);
}

TEST(TitleLogo, GreyShipAtTheLeftYellowTitleBesideIt)
{
    const QImage logo = assets::TitleLogo();
    const QRect ship(0, 0, 60, 63);
    // Columns 60 to 65 lie between the two areas and belong to neither, so no pixel is counted for
    // both ship and title.
    const QRect title(66, 0, 275 - 66, 63);
    EXPECT_GT(Count(logo, ship, Grey), 300);
    const int lettering = Count(logo, title, Lit);
    EXPECT_GT(lettering, 2000);
    EXPECT_GT(Count(logo, title, Yellow), lettering / 2);
    // The letters span the title's width.
    EXPECT_GT(Count(logo, QRect(70, 0, 30, 63), Yellow), 50);
    EXPECT_GT(Count(logo, QRect(240, 0, 30, 63), Yellow), 50);
}

TEST(KeyboardIcon, SixteenColoursOnTransparentInBothSizes)
{
    for (int size : {32, 16}) {
        const QImage icon = assets::KeyboardIcon(size);
        ASSERT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
        EXPECT_LE(icon.colorCount(), 16);
        const Use use = ColoursUsed(icon);
        // One of the 16 entries is needed for transparency, which leaves 15 opaque colours.
        EXPECT_LE(use.colours.size(), 15u);
        EXPECT_GT(use.transparent, 0) << size;
        // Light grey keys with black letters.
        EXPECT_TRUE(use.colours.count(qRgb(0xC0, 0xC0, 0xC0))) << size;
        EXPECT_TRUE(use.colours.count(qRgb(0, 0, 0))) << size;
        // Alpha is tested first so that a transparent pixel never counts. The threshold grows with
        // the icon: 128 pixels at size 32, 32 at size 16.
        EXPECT_GT(Count(icon, icon.rect(), [](QRgb c) { return qAlpha(c) && qRed(c) >= 0xC0; }), size * size / 8) << size;
    }
    for (int size : {0, 24, 48})
        EXPECT_TRUE(assets::KeyboardIcon(size).isNull()) << size;
}

TEST(OptionsIcon, ADialogWindowOnGrey)
{
    const QImage icon = assets::OptionsIcon();
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
    EXPECT_LE(icon.colorCount(), 16);
    const Use use = ColoursUsed(icon);
    EXPECT_EQ(use.transparent, 0);
    // With no transparent pixel all 16 entries may be opaque colours, one more than in the
    // keyboard icon.
    EXPECT_LE(use.colours.size(), 16u);
    EXPECT_EQ(icon.pixel(0, 0), qRgb(0x80, 0x80, 0x80)) << "on grey";
    EXPECT_EQ(icon.pixel(31, 0), qRgb(0x80, 0x80, 0x80));
    // A navy title bar across the top and white fields below it.
    EXPECT_GT(Count(icon, QRect(0, 0, 32, 8), [](QRgb c) { return c == qRgb(0, 0, 0x80); }), 40);
    EXPECT_GT(Count(icon, QRect(0, 8, 32, 24), [](QRgb c) { return c == qRgb(0xFF, 0xFF, 0xFF); }), 60);
}

TEST(ProgramIcon, TwoAndSixteenColourPictures)
{
    const struct {
        int size;
        int colours;
    } cases[] = {{32, 2}, {32, 16}, {16, 16}};
    for (const auto& c : cases) {
        const QImage icon = assets::ProgramIconImage(c.size, c.colours);
        ASSERT_EQ(icon.size(), QSize(c.size, c.size)) << c.size << " " << c.colours;
        EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
        const Use use = ColoursUsed(icon);
        EXPECT_LE(use.colours.size(), static_cast<std::size_t>(c.colours));
        // Transparency may take an entry of its own, so the two-colour icon may have a table of up
        // to 3 entries.
        EXPECT_LE(icon.colorCount(), c.colours + 1) << "the colours and transparency";
        if (c.colours == 2)
            EXPECT_EQ(use.colours, (std::set<QRgb> {qRgb(0, 0, 0), qRgb(255, 255, 255)}));
        else
            EXPECT_GT(use.colours.size(), 4u);
    }
    // Size 16 and two colours each occur above, but not together: the pair decides, not each value
    // alone.
    EXPECT_TRUE(assets::ProgramIconImage(16, 2).isNull());
    EXPECT_TRUE(assets::ProgramIconImage(48, 16).isNull());
    EXPECT_TRUE(assets::ProgramIconImage(32, 256).isNull());
}

TEST(ProgramIcon, OffersBothSizes)
{
    const QIcon icon = assets::ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    // Both sides go through ARGB32 because images in different formats do not compare as equal. A
    // match shows that the small size is its own drawing and not the large one scaled down.
    EXPECT_EQ(icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
        assets::ProgramIconImage(16, 16).convertToFormat(QImage::Format_ARGB32));
}

TEST(DialogPictures, AreTheSameOnEveryCall)
{
    // Each side is a separate call, so a drawing that depended on state left by the call before
    // would differ.
    for (int type = 0; type < 3; ++type)
        EXPECT_EQ(assets::ShipPicture(type), assets::ShipPicture(type)) << type;
    EXPECT_EQ(assets::TitleLogo(), assets::TitleLogo());
    EXPECT_EQ(assets::KeyboardIcon(32), assets::KeyboardIcon(32));
    EXPECT_EQ(assets::OptionsIcon(), assets::OptionsIcon());
}

} // namespace
