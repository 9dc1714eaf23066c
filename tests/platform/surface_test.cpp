/*
 * Checks colour conversion, block copies with raster operations, and scaled painting on small
 * in-memory surfaces. Most sources come from Numbered(), whose pixel values encode their own
 * position, so a value found in the destination tells which source pixel landed there.
 * Destinations start with a known background, and a pixel that still holds it was not drawn.
 * Clipping is tried on both sides: at the destination's edges and where the source rectangle
 * leaves the source.
 */
#include "platform/surface.h"

#include <gtest/gtest.h>

namespace {

using platform::BitBlt;
using platform::Pixel;
using platform::RasterOp;
using platform::Surface;

TEST(Colours, BgrConvertsAtTheEdge)
{
    // The input has red in its low byte; the result has blue there and 0xFF in the top byte. The
    // round trip below therefore has to drop that top byte again.
    EXPECT_EQ(platform::fromBgr(0x0000FF), 0xFFFF0000u); // red
    EXPECT_EQ(platform::fromBgr(0x00FF00), 0xFF00FF00u); // green
    EXPECT_EQ(platform::fromBgr(0xFF0000), 0xFF0000FFu); // blue
    EXPECT_EQ(platform::fromBgr(0xFFC0C0), 0xFFC0C0FFu);
    for (std::uint32_t bgr : {0x000000u, 0x123456u, 0x80FF00u, 0xFFFFFFu})
        EXPECT_EQ(platform::toBgr(platform::fromBgr(bgr)), bgr);
}

TEST(RasterOps, WorkBitByBitOnEveryColourBit)
{
    struct Case {
        std::uint32_t dest;
        std::uint32_t src;
        RasterOp op;
        std::uint32_t result;
    };
    // Worked by the byte: F0 AND 3C is 30, 0F OR 3C is 3F. Under SrcAnd a white source keeps the
    // destination and a black one clears it.
    const Case cases[] = {
        {0x123456, 0xABCDEF, RasterOp::SrcCopy, 0xABCDEF},
        {0x123456, 0xFFFFFF, RasterOp::SrcAnd, 0x123456},
        {0x123456, 0x000000, RasterOp::SrcAnd, 0x000000},
        {0xF0F0F0, 0x3C3C3C, RasterOp::SrcAnd, 0x303030},
        {0x0F0F0F, 0x3C3C3C, RasterOp::SrcPaint, 0x3F3F3F},
        {0x000000, 0x808080, RasterOp::SrcPaint, 0x808080},
        {0xAAAAAA, 0x555555, RasterOp::SrcPaint, 0xFFFFFF},
        {0xAAAAAA, 0x555555, RasterOp::SrcAnd, 0x000000},
    };
    for (const Case& c : cases) {
        // Both colours go through fromBgr, so both top bytes are 0xFF, and copying, AND and OR all
        // leave 0xFF there.
        Surface dest(1, 1, platform::fromBgr(c.dest));
        const Surface src(1, 1, platform::fromBgr(c.src));
        BitBlt(dest, 0, 0, 1, 1, src, 0, 0, c.op);
        EXPECT_EQ(platform::toBgr(dest.pixel(0, 0)), c.result) << std::hex << c.dest << " " << c.src;
        EXPECT_EQ(dest.pixel(0, 0) >> 24, 0xFFu) << "the unused byte stays set";
    }
}

// A source whose pixel at (x, y) is 1 + x + 100 y, on a 0 destination.
Surface Numbered(int w, int h)
{
    // Values start at 1, so a copied pixel differs from a 0 background. They are unique up to a
    // width of 100, where x = 99 gives 100 and the next row starts at 101.
    Surface s(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            s.setPixel(x, y, static_cast<Pixel>(1 + x + 100 * y));
    }
    return s;
}

TEST(BitBlt, CopiesTheSourceRectangleToItsPlace)
{
    Surface dest(10, 10, 0);
    // Source (1, 4) lands on (2, 3) with 402, and source (3, 5) on (4, 4), the last pixel of the 3
    // by 2 rectangle, with 504.
    BitBlt(dest, 2, 3, 3, 2, Numbered(6, 6), 1, 4, RasterOp::SrcCopy);
    EXPECT_EQ(dest.pixel(2, 3), 1u + 1 + 400);
    EXPECT_EQ(dest.pixel(4, 4), 1u + 3 + 500);
    // The pixels just right of, below and left of the rectangle keep the background.
    EXPECT_EQ(dest.pixel(5, 3), 0u);
    EXPECT_EQ(dest.pixel(2, 5), 0u);
    EXPECT_EQ(dest.pixel(1, 3), 0u);
}

TEST(BitBlt, DropsWhatFallsOutsideTheDestination)
{
    struct Case {
        int x;
        int y;
        int w;
        int h;
        int lit;
        Pixel topLeftShown;
    };
    // A 4 by 4 source onto an 8 by 8 destination.
    const Case cases[] = {
        {-2, 0, 4, 4, 8, 3},           // beside the left edge: columns 2, 3 show
        {6, 0, 4, 4, 8, 1},            // beside the right edge
        {0, -3, 4, 4, 4, 301},         // above the top
        {0, 7, 4, 4, 4, 1},            // below the bottom
        {-1, -1, 4, 4, 9, 102},        // over the top-left corner
        {7, 7, 4, 4, 1, 1},            // over the bottom-right corner
        {-4, 0, 4, 4, 0, 0},           // wholly outside, each side
        {8, 0, 4, 4, 0, 0},
        {0, -4, 4, 4, 0, 0},
        {0, 8, 4, 4, 0, 0},
        {0, 0, 0, 4, 0, 0},            // empty and negative sizes draw nothing
        {0, 0, -3, 4, 0, 0},
        {0, 0, 200000, 200000, 16, 1}, // large values do not overflow
        {-2147483647, 0, 2147483647, 4, 0, 0},
        {0, 0, 2147483647, 2147483647, 16, 1},
    };
    // For {-1, -1} a 3 by 3 part shows, starting at source (1, 1): 9 pixels, the first 1 + 1 + 100
    // = 102. For 200000 by 200000 the source ends after 4 by 4, so 16 show.
    for (const Case& c : cases) {
        Surface dest(8, 8, 0);
        const Surface src = Numbered(4, 4);
        BitBlt(dest, c.x, c.y, c.w, c.h, src, 0, 0, RasterOp::SrcCopy);
        int lit = 0;
        Pixel first = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (dest.pixel(x, y) != 0) {
                    if (lit++ == 0)
                        first = dest.pixel(x, y);
                }
            }
        }
        EXPECT_EQ(lit, c.lit) << c.x << "," << c.y;
        EXPECT_EQ(first, c.topLeftShown) << c.x << "," << c.y;
    }
}

TEST(BitBlt, SourceBeyondItsPictureDrawsNothingThere)
{
    // The third enemy frame reads 3 rows past the sheet: those rows leave the
    // destination as it was.
    Surface dest(4, 6, 7);
    const Surface src = Numbered(4, 5);
    // Source rows 2 to 7 are asked for and rows 5 to 7 do not exist, so destination rows 3 to 5
    // keep their 7.
    BitBlt(dest, 0, 0, 4, 6, src, 0, 2, RasterOp::SrcCopy);
    EXPECT_EQ(dest.pixel(0, 0), 201u);
    EXPECT_EQ(dest.pixel(3, 2), 404u + 0);
    EXPECT_EQ(dest.pixel(0, 3), 7u);
    EXPECT_EQ(dest.pixel(3, 5), 7u);

    Surface left(4, 1, 8);
    // Source column -2 falls on destination column 0, so the picture starts at column 2. There
    // SrcPaint gives 8 | 1 = 9, then 8 | 2 = 10.
    BitBlt(left, 0, 0, 4, 1, Numbered(4, 1), -2, 0, RasterOp::SrcPaint);
    EXPECT_EQ(left.pixel(0, 0), 8u);
    EXPECT_EQ(left.pixel(1, 0), 8u);
    EXPECT_EQ(left.pixel(2, 0), 9u);
    EXPECT_EQ(left.pixel(3, 0), 10u);
}

TEST(StretchPaint, ScalesByNearestNeighbourAndClips)
{
    Surface dest(6, 3, 0);
    // Two pixels, 1 and 2, spread over 4 columns and 2 rows: columns 1 and 2 take the first,
    // columns 3 and 4 the second.
    platform::StretchPaint(dest, 1, 0, 4, 2, Numbered(2, 1));
    EXPECT_EQ(dest.pixel(0, 0), 0u);
    EXPECT_EQ(dest.pixel(1, 0), 1u);
    EXPECT_EQ(dest.pixel(2, 1), 1u);
    EXPECT_EQ(dest.pixel(3, 0), 2u);
    EXPECT_EQ(dest.pixel(4, 1), 2u);
    EXPECT_EQ(dest.pixel(5, 0), 0u);
    EXPECT_EQ(dest.pixel(1, 2), 0u);
    // Spans columns 4 to 13 and rows -5 to 4, so it is cut at the top, right and bottom and still
    // reaches the corner (5, 2).
    platform::StretchPaint(dest, 4, -5, 10, 10, Numbered(1, 1));
    EXPECT_EQ(dest.pixel(5, 2), 1u);
}

} // namespace
