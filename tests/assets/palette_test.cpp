/*
 * Tests the two ways of turning a picture into an indexed one: Quantise, which builds a colour
 * table to suit the image, and ToPalette, which maps pixels to a table it is given. The tests
 * paint small images from formulas or case tables, convert them and read colours and indices back.
 * The rule checked throughout for Quantise is that index 0 belongs to pure black and to nothing
 * else.
 */
#include "assets/palette.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using assets::detail::IconPalette;
using assets::detail::Quantise;
using assets::detail::ToPalette;

// The largest difference in one channel, alpha left out: (200, 30, 10) against (190, 33, 10) gives
// 10.
int ChannelError(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

TEST(Quantise, KeepsAFewColoursExactly)
{
    // (1, 0, 0) and (0, 0, 1) are one step from black and must still keep entries of their own.
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(1, 0, 0), qRgb(255, 255, 255), qRgb(200, 30, 10), qRgb(0, 0, 1), qRgb(90, 90, 90)};
    QImage image(12, 5, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[(x + y) % std::size(colours)]);
    const QImage indexed = Quantise(image, false);
    ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
    // The diagonal pattern puts all six colours in every row, so the table must have exactly six
    // entries, with none spare.
    EXPECT_EQ(indexed.colorCount(), static_cast<int>(std::size(colours)));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            EXPECT_EQ(indexed.pixel(x, y), image.pixel(x, y)) << x << "," << y;
            // The two sides must agree: black has index 0, and index 0 is black.
            EXPECT_EQ(indexed.pixelIndex(x, y) == 0, image.pixel(x, y) == qRgb(0, 0, 0)) << x << "," << y;
        }
}

TEST(Quantise, ManyColoursBecomeAtMost256Close)
{
    // Smooth ramps in all three channels, over 16000 colours, and a row of black.
    QImage image(256, 65, QImage::Format_RGB32);
    // Red and green alone make each of these 256 * 64 = 16384 pixels a different colour; y * 4
    // ends at 252.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            image.setPixel(x, y, qRgb(x, y * 4, (x + 3 * y) % 256));
    for (int x = 0; x < 256; ++x)
        image.setPixel(x, 64, qRgb(0, 0, 0));
    for (bool transparent : {false, true}) {
        const QImage indexed = Quantise(image, transparent);
        ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
        EXPECT_LE(indexed.colorCount(), 256);
        EXPECT_EQ(indexed.color(0), transparent ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0));
        for (int i = 1; i < indexed.colorCount(); ++i) {
            EXPECT_EQ(qAlpha(indexed.color(i)), 255);
            EXPECT_NE(indexed.color(i) & 0x00FFFFFFu, 0u) << "black is entry 0 alone";
        }
        long long error = 0;
        int worst = 0;
        int wrongBlack = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb source = image.pixel(x, y);
                const int index = indexed.pixelIndex(x, y);
                // Counts both kinds of mistake: black that missed entry 0, and another colour that
                // was put there.
                wrongBlack += (index == 0) != (source == qRgb(0, 0, 0)) ? 1 : 0;
                const int e = ChannelError(source, indexed.color(index) | 0xFF000000u);
                error += e;
                worst = std::max(worst, e);
            }
        EXPECT_EQ(wrongBlack, 0);
        // The mean over 16640 pixels must stay below 12, while the limit on worst catches a single
        // bad pixel that the mean would hide.
        EXPECT_LT(static_cast<double>(error) / (image.width() * image.height()), 12.0);
        EXPECT_LT(worst, 48);
    }
}

TEST(Quantise, IsDeterministic)
{
    // The products wrap at 256 and scatter the colours, so the table has to be chosen among many
    // candidates, and must come out the same twice.
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y) % 256, (y * 53) % 256, (x * y) % 256));
    EXPECT_EQ(Quantise(image, true), Quantise(image, true));
}

TEST(ToPalette, NearestColourAndClearForTransparent)
{
    const QList<QRgb>& palette = IconPalette();
    ASSERT_EQ(palette.size(), 16);
    EXPECT_EQ(qAlpha(palette[0]), 0);
    // The first two sources show that alpha 0 and alpha 100 both become clear, whatever their
    // colour. The opaque ones go to the nearest entry: (190, 195, 188) is only 2, 3 and 4 away
    // from 0xC0 grey.
    const struct {
        QRgb source;
        QRgb expected;
    } cases[] = {
        {qRgba(255, 255, 255, 0), qRgba(0, 0, 0, 0)},
        {qRgba(200, 0, 0, 100), qRgba(0, 0, 0, 0)},
        {qRgb(250, 250, 250), qRgb(255, 255, 255)},
        {qRgb(190, 195, 188), qRgb(0xC0, 0xC0, 0xC0)},
        {qRgb(130, 126, 128), qRgb(0x80, 0x80, 0x80)},
        {qRgb(10, 5, 8), qRgb(0, 0, 0)},
        {qRgb(0, 0, 120), qRgb(0, 0, 0x80)},
        {qRgb(240, 20, 10), qRgb(255, 0, 0)},
    };
    QImage image(static_cast<int>(std::size(cases)), 1, QImage::Format_ARGB32);
    for (int x = 0; x < image.width(); ++x)
        image.setPixel(x, 0, cases[x].source);
    const QImage indexed = ToPalette(image, palette);
    ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
    // The table must be passed on unchanged, in order, even where the image uses only some of its
    // entries.
    EXPECT_EQ(indexed.colorTable(), palette);
    for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(indexed.pixel(x, 0), cases[x].expected) << std::hex << cases[x].source;
}

} // namespace
