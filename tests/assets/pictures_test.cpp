/*
 * Tests the pictures the game draws with: star field, ship, enemy, explosion and bonus sheets, the
 * shot, and the masks that go with the sprites. One shared set is drawn on first use and read by
 * the tests, which cut frames out of the sheets with the grid constants from assets and count or
 * compare pixels in them. Sizes and masks are checked for all sprites together, then each sheet
 * has its own tests for frame layout, animation and colours. The star field is also drawn from
 * other seeds to test how it tiles.
 */
#include "assets/pictures.h"

#include "assets/effectart.h"

#include "tests/assets/picturetools.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using assets::GamePictures;
using assets_test::AllBlack;
using assets_test::Blue;
using assets_test::CountPixels;
using assets_test::Cut;
using assets_test::FigurePixels;
using assets_test::Green;
using assets_test::IsBlack;
using assets_test::LowestFigureRow;
using assets_test::Rect;
using assets_test::Red;
using platform::Pixel;
using platform::Surface;

// Drawn once: every test reads the same pictures.
const GamePictures& Pictures()
{
    // A function-local static is set up on the first call and lives until the program ends, so
    // references and pointers into it stay valid in every test.
    static const GamePictures pictures = assets::DrawGamePictures();
    return pictures;
}

// Points into the shared pictures and owns nothing.
struct SpriteAndMask {
    std::string name;
    const Surface* sprite;
    const Surface* mask;
};

// A new sprite with a mask has to be added here to be covered by the size, mask and drawing tests,
// which all loop over this list.
std::vector<SpriteAndMask> SpritesAndMasks()
{
    const GamePictures& p = Pictures();
    return {
        {"picSprite(0)", &p.picSprite[0], &p.picMask[0]},
        {"picSprite(1)", &p.picSprite[1], &p.picMask[1]},
        {"picSprite(2)", &p.picSprite[2], &p.picMask[2]},
        {"EnemySprite", &p.EnemySprite, &p.EnemyMask},
        {"ExplodeSprite", &p.ExplodeSprite, &p.ExplodeMask},
        {"shieldSprite", &p.shieldSprite, &p.shieldMask},
        {"ShotSprite", &p.ShotSprite, &p.ShotMask},
    };
}

TEST(GamePictures, EveryPictureHasItsSize)
{
    const GamePictures& p = Pictures();
    const struct {
        const char* name;
        // A reference, so the table does not copy whole surfaces.
        const Surface& surface;
        int width;
        int height;
    } cases[] = {
        {"picBack", p.picBack, 407, 488},
        {"picSprite(0)", p.picSprite[0], 216, 59},
        {"picSprite(1)", p.picSprite[1], 408, 64},
        {"picSprite(2)", p.picSprite[2], 148, 30},
        {"EnemySprite", p.EnemySprite, 62, 152},
        {"ExplodeSprite", p.ExplodeSprite, 398, 53},
        {"shieldSprite", p.shieldSprite, 150, 30},
        {"ShotSprite", p.ShotSprite, 10, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.surface.width(), c.width) << c.name;
        EXPECT_EQ(c.surface.height(), c.height) << c.name;
    }
    for (const SpriteAndMask& s : SpritesAndMasks()) {
        EXPECT_EQ(s.mask->width(), s.sprite->width()) << s.name;
        EXPECT_EQ(s.mask->height(), s.sprite->height()) << s.name;
    }
}

TEST(GamePictures, GridConstantsMatchTheSheets)
{
    // The later tests cut frames with these constants. If a sheet and its constants disagreed, the
    // cuts would fall across frames.
    const GamePictures& p = Pictures();
    for (std::size_t type = 0; type < 3; ++type) {
        EXPECT_EQ(p.picSprite[type].width(), assets::kShipFrameWidth[type] * assets::kShipFrames);
        EXPECT_EQ(p.picSprite[type].height(), assets::kShipFrameHeight[type]);
    }
    EXPECT_EQ(p.ExplodeSprite.width(), assets::kExplosionStripWidth);
    EXPECT_EQ(p.EnemySprite.height(), assets::kEnemySheetHeight);
    EXPECT_EQ(p.shieldSprite.width(), assets::kBonusSize * assets::kBonusKinds);
}

TEST(MaskFor, IsWhiteExactlyWhereTheSpriteIsPureBlack)
{
    // Any colour bit set makes a pixel part of the figure; the top byte carries no colour.
    const struct {
        Pixel sprite;
        Pixel mask;
    } cases[] = {
        {platform::kBlack, platform::kWhite},
        {0x00000000u, platform::kWhite},
        {0xFF000001u, platform::kBlack},
        {0xFF000100u, platform::kBlack},
        {0xFF010000u, platform::kBlack},
        {0xFF010101u, platform::kBlack},
        {platform::kWhite, platform::kBlack},
        {platform::fromBgr(0x808080), platform::kBlack},
    };
    // Row 1 holds the cases in reverse, so a mask that repeated row 0 or mixed up its rows would
    // be noticed: with eight cases, column 0 has case 0 above and case 7 below.
    Surface sprite(static_cast<int>(std::size(cases)), 2);
    for (int x = 0; x < sprite.width(); ++x) {
        sprite.setPixel(x, 0, cases[x].sprite);
        sprite.setPixel(x, 1, cases[std::size(cases) - 1 - static_cast<std::size_t>(x)].sprite);
    }
    const Surface mask = assets::MaskFor(sprite);
    ASSERT_EQ(mask.width(), sprite.width());
    ASSERT_EQ(mask.height(), 2);
    for (int x = 0; x < sprite.width(); ++x) {
        EXPECT_EQ(mask.pixel(x, 0), cases[x].mask) << std::hex << cases[x].sprite;
        EXPECT_EQ(mask.pixel(x, 1), cases[std::size(cases) - 1 - static_cast<std::size_t>(x)].mask);
    }
}

TEST(GamePictures, EveryMaskFollowsItsSpritePixelByPixel)
{
    for (const SpriteAndMask& s : SpritesAndMasks()) {
        ASSERT_EQ(s.mask->width(), s.sprite->width()) << s.name;
        ASSERT_EQ(s.mask->height(), s.sprite->height()) << s.name;
        // Wrong pixels are counted and reported once per sprite, so a bad mask gives one message
        // and not thousands.
        int wrong = 0;
        for (int y = 0; y < s.sprite->height(); ++y)
            for (int x = 0; x < s.sprite->width(); ++x)
                if (s.mask->pixel(x, y) != (IsBlack(s.sprite->pixel(x, y)) ? platform::kWhite : platform::kBlack))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << s.name;
        // A mask of nothing but white would hide a sprite that draws nothing.
        EXPECT_GT(FigurePixels(*s.sprite, {0, 0, s.sprite->width(), s.sprite->height()}), 0) << s.name;
    }
}

TEST(GamePictures, MaskThenSpriteReplacesExactlyTheFigure)
{
    // The mask is drawn with AND: white keeps the field, black clears it. The sprite then goes on
    // with OR: its black adds nothing, and its figure lands on cleared pixels. A red 0xFF0000 over
    // the field colour 0x123456 first gives 0 and then 0xFF0000; without the mask the two colours
    // would mix.
    for (const SpriteAndMask& s : SpritesAndMasks()) {
        const int w = s.sprite->width();
        const int h = s.sprite->height();
        Surface field(w, h);
        // Fills the field with varied colours. The multiplication is unsigned and may wrap, and
        // only the low 24 bits are kept as a colour. On a plain black field, traces left under the
        // figure would not show.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                field.setPixel(x, y, platform::fromBgr(static_cast<std::uint32_t>((x * 73 + y * 151) * 2654435761u) & 0xFFFFFFu));
        // The drawing is done on a copy, because the untouched field is needed for the comparison
        // below.
        Surface drawn = field;
        platform::BitBlt(drawn, 0, 0, w, h, *s.mask, 0, 0, platform::RasterOp::SrcAnd);
        platform::BitBlt(drawn, 0, 0, w, h, *s.sprite, 0, 0, platform::RasterOp::SrcPaint);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Pixel sprite = s.sprite->pixel(x, y);
                // A pixel must be either exactly the field or exactly the sprite; a blend of both
                // is wrong.
                if (drawn.pixel(x, y) != (IsBlack(sprite) ? field.pixel(x, y) : sprite))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << s.name;
    }
}

// ---- ship sheets ----

struct ShipCase {
    const char* name;
    int type;
    // How the lowest row of the flame runs over frames 1, 2, 3.
    enum class Flame { Grows, Shrinks, LongestFirst } flame;
    // Columns of one flame.
    int flameX;
    // Both are counted from the frame's left edge: 22 and 10 mean columns 22 to 31 of each frame.
    int flameWidth;
};

// GoogleTest finds this function by the type's namespace and prints the ship's name in messages in
// place of the raw bytes of the struct.
void PrintTo(const ShipCase& c, std::ostream* out)
{
    *out << c.name;
}

// Runs each test below once per ship. The helpers look up the sheet and its frame size by the ship
// type of the current case.
class ShipSheet : public ::testing::TestWithParam<ShipCase> {
protected:
    const Surface& sheet() const { return Pictures().picSprite[static_cast<std::size_t>(GetParam().type)]; }
    int w() const { return assets::kShipFrameWidth[static_cast<std::size_t>(GetParam().type)]; }
    int h() const { return assets::kShipFrameHeight[static_cast<std::size_t>(GetParam().type)]; }
    // Frames lie side by side, so frame k starts at column w() * k and takes the full height.
    Rect frame(int k) const { return {w() * k, 0, w(), h()}; }
};

TEST_P(ShipSheet, FrameZeroIsBlank)
{
    EXPECT_TRUE(AllBlack(sheet(), frame(0)));
}

TEST_P(ShipSheet, FramesOneToThreeAreDrawnAndAllDiffer)
{
    for (int k = 1; k <= 3; ++k)
        EXPECT_GT(FigurePixels(sheet(), frame(k)), w() * h() / 5) << "frame " << k;
    // All three pairs are compared, as 1 differing from 2 and 2 from 3 would still allow 1 and 3
    // to be equal.
    EXPECT_NE(Cut(sheet(), frame(1)), Cut(sheet(), frame(2)));
    EXPECT_NE(Cut(sheet(), frame(2)), Cut(sheet(), frame(3)));
    EXPECT_NE(Cut(sheet(), frame(1)), Cut(sheet(), frame(3)));
}

TEST_P(ShipSheet, OnlyTheFlameChangesFromFrameToFrame)
{
    // The hull, the upper half of the frame, stays put while the flame below flickers.
    const Rect hull1 {w(), 0, w(), h() / 2};
    for (int k = 2; k <= 3; ++k)
        EXPECT_EQ(Cut(sheet(), hull1), Cut(sheet(), {w() * k, 0, w(), h() / 2})) << "frame " << k;
}

TEST_P(ShipSheet, FlameLengthRunsAsTheShipsAnimationDoes)
{
    // Looks only at the columns of one flame, so that a hull part reaching further down elsewhere
    // cannot hide a change in the flame.
    const auto flameEnd = [&](int k) { return LowestFigureRow(sheet(), {w() * k + GetParam().flameX, 0, GetParam().flameWidth, h()}); };
    const int f1 = flameEnd(1);
    const int f2 = flameEnd(2);
    const int f3 = flameEnd(3);
    switch (GetParam().flame) {
    case ShipCase::Flame::Grows:
        EXPECT_LT(f1, f2);
        EXPECT_LT(f2, f3);
        break;
    case ShipCase::Flame::Shrinks:
        EXPECT_GT(f1, f2);
        EXPECT_GT(f2, f3);
        break;
    // Only frame 1 is fixed as the longest here; frames 2 and 3 may stand in either order.
    case ShipCase::Flame::LongestFirst:
        EXPECT_GT(f1, f2);
        EXPECT_GT(f1, f3);
        break;
    }
}

TEST_P(ShipSheet, FlameIsRedAndWhiteHot)
{
    // Below the hull's middle in the frame with the longest flame.
    int longest = 1;
    // Frame 1 is the starting choice, and the strict comparison keeps the earlier frame when two
    // reach equally low.
    for (int k = 2; k <= 3; ++k)
        if (LowestFigureRow(sheet(), frame(k)) > LowestFigureRow(sheet(), frame(longest)))
            longest = k;
    // The height is what remains after two thirds, so rounding loses no row: of 59 rows the cut
    // starts at row 39 and takes 20.
    const Rect lower {w() * longest, h() * 2 / 3, w(), h() - h() * 2 / 3};
    EXPECT_GT(CountPixels(sheet(), lower, [](Pixel p) { return Red(p) > 200 && Green(p) < 140 && Blue(p) < 100; }), 0);
    EXPECT_GT(CountPixels(sheet(), lower, [](Pixel p) { return Red(p) > 235 && Green(p) > 235 && Blue(p) > 200; }), 0);
}

// The last argument turns the case into the test's name. GoogleTest wants these names unique and
// free of spaces, which a new ship's name must keep to.
INSTANTIATE_TEST_SUITE_P(AllShips, ShipSheet,
    ::testing::Values(ShipCase {"Executioner", 0, ShipCase::Flame::Grows, 22, 10}, ShipCase {"Dreadnaut", 1, ShipCase::Flame::Shrinks, 14, 10},
        ShipCase {"Speeder", 2, ShipCase::Flame::LongestFirst, 14, 9}),
    [](const ::testing::TestParamInfo<ShipCase>& info) { return std::string(info.param.name); });

TEST(ShipSheets, EachShipHasItsColours)
{
    const GamePictures& p = Pictures();
    const auto grey = [](Pixel q) { return Red(q) > 90 && std::abs(Red(q) - Green(q)) < 20 && std::abs(Red(q) - Blue(q)) < 25; };
    const auto red = [](Pixel q) { return Red(q) > 120 && Red(q) > 2 * Green(q) && Red(q) > 2 * Blue(q); };
    const auto green = [](Pixel q) { return Green(q) > 80 && Green(q) > Red(q) + 30 && Green(q) > Blue(q) + 30; };
    const auto blue = [](Pixel q) { return Blue(q) > 150 && Blue(q) > Red(q) + 60; };
    const struct {
        const char* name;
        int type;
        // A plain function pointer. The plus sign before each lambda in the table converts it to
        // one, which works only as long as the lambdas capture nothing.
        bool (*colour)(Pixel);
        double share;
    } cases[] = {
        {"grey Executioner", 0, +grey, 0.5},
        {"grey Dreadnaut hull", 1, +grey, 0.25},
        {"red Dreadnaut wings", 1, +red, 0.15},
        {"green Speeder", 2, +green, 0.4},
    };
    for (const auto& c : cases) {
        const auto t = static_cast<std::size_t>(c.type);
        // Frame 1 is measured, because frame 0 is blank.
        const Rect frame {assets::kShipFrameWidth[t], 0, assets::kShipFrameWidth[t], assets::kShipFrameHeight[t]};
        const int figure = FigurePixels(p.picSprite[t], frame);
        EXPECT_GT(CountPixels(p.picSprite[t], frame, c.colour), c.share * figure) << c.name;
        EXPECT_GT(CountPixels(p.picSprite[t], frame, blue), 0) << c.name << " has its blue";
    }
}

// ---- enemy sheet ----

Rect EnemyFrame(int f)
{
    // Frames are stacked downwards with a pitch of 39 rows, so frames 1, 2 and 3 start at rows 39,
    // 78 and 117. The sheet ends before frame 3 has its full height, so a test that reads all
    // three has to limit its rows.
    return {0, assets::kEnemyFramePitch * f, assets::kEnemyWidth, assets::kEnemyHeight};
}

TEST(EnemySheet, RowsOutsideTheFramesAreBlack)
{
    const Surface& s = Pictures().EnemySprite;
    // These rows are the place of a frame 0, which the sheet leaves empty.
    EXPECT_TRUE(AllBlack(s, {0, 0, 62, 39})) << "rows 0 to 38";
    EXPECT_TRUE(AllBlack(s, {0, 77, 62, 1})) << "gap row 77";
    EXPECT_TRUE(AllBlack(s, {0, 116, 62, 1})) << "gap row 116";
}

TEST(EnemySheet, EveryFrameFitsTheRowsTheLastFrameHas)
{
    // Frame 3 is cut by the sheet's end after 35 rows; the others draw no lower,
    // so all three show the whole fighter.
    const Surface& s = Pictures().EnemySprite;
    // 152 rows less 3 * 39 leaves 35.
    const int rowsOfLastFrame = s.height() - assets::kEnemyFramePitch * 3;
    EXPECT_EQ(rowsOfLastFrame, 35);
    for (int f = 1; f <= 2; ++f)
        EXPECT_TRUE(AllBlack(s, {0, assets::kEnemyFramePitch * f + rowsOfLastFrame, 62, assets::kEnemyHeight - rowsOfLastFrame})) << "frame " << f;
    // LowestFigureRow counts from the top of the rectangle it is given, so results from different
    // frames can be compared directly; frame 1 is the reference.
    for (int f = 1; f <= 3; ++f)
        EXPECT_EQ(LowestFigureRow(s, {0, assets::kEnemyFramePitch * f, 62, rowsOfLastFrame}),
            LowestFigureRow(s, {0, assets::kEnemyFramePitch, 62, rowsOfLastFrame})) << "frame " << f;
}

TEST(EnemySheet, FramesDifferOnlyInTheEngineGlowAtTheTop)
{
    const Surface& s = Pictures().EnemySprite;
    for (int f = 1; f <= 3; ++f)
        EXPECT_GT(FigurePixels(s, {0, assets::kEnemyFramePitch * f, 62, 35}), 62 * 35 / 5) << "frame " << f;
    // Splits the 35 common rows in two: 17 rows that may change from frame to frame, and the 18
    // below them that must not.
    const auto top = [](int f) { return Rect {0, assets::kEnemyFramePitch * f, 62, 17}; };
    const auto nose = [](int f) { return Rect {0, assets::kEnemyFramePitch * f + 17, 62, 18}; };
    EXPECT_NE(Cut(s, top(1)), Cut(s, top(2)));
    EXPECT_NE(Cut(s, top(2)), Cut(s, top(3)));
    EXPECT_NE(Cut(s, top(1)), Cut(s, top(3)));
    // Two comparisons with frame 1 are enough here, since equality carries over to frames 2 and 3.
    EXPECT_EQ(Cut(s, nose(1)), Cut(s, nose(2)));
    EXPECT_EQ(Cut(s, nose(1)), Cut(s, nose(3)));
}

TEST(EnemySheet, NosePointsDownAndGlowsAreAtTheTop)
{
    const Surface& s = Pictures().EnemySprite;
    const Rect frame = EnemyFrame(1);
    const int lowest = LowestFigureRow(s, {frame.x, frame.y, frame.w, 35});
    // The tip rectangle below is placed from this value, so a frame with too little drawn in it
    // ends the test here.
    ASSERT_GT(lowest, 25);
    // The lowest rows are the nose: narrow and in the middle.
    const Rect tip {0, frame.y + lowest - 2, 62, 3};
    // The left count covers the full width, the right one only columns 24 to 37. They are equal
    // only if nothing is drawn outside that middle strip.
    EXPECT_EQ(FigurePixels(s, tip), FigurePixels(s, {24, tip.y, 14, 3}));
    // Hot, near-white engine light in the top rows, none near the nose.
    const auto hot = [](Pixel p) { return Red(p) > 230 && Green(p) > 200 && Blue(p) > 180; };
    EXPECT_GT(CountPixels(s, {0, frame.y, 62, 12}, hot), 0);
    const auto green = [](Pixel p) { return Green(p) > 80 && Green(p) > Red(p) + 30 && Green(p) > Blue(p) + 30; };
    EXPECT_GT(CountPixels(s, {frame.x, frame.y, frame.w, 35}, green), FigurePixels(s, {frame.x, frame.y, frame.w, 35}) / 3);
}

// ---- explosion strip ----

Rect ExplosionFrame(int f)
{
    // Frames lie side by side. The tests use frames 1 to 6 and expect the columns in front of
    // frame 1 to be black.
    return {assets::kExplosionWidth * f, 0, assets::kExplosionWidth, assets::kExplosionHeight};
}

// Adds up all channels, at most 765 per pixel. The sums are comparable only between rectangles of
// the same size, as explosion frames are.
long long Light(const Surface& s, Rect r)
{
    long long sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            sum += Red(s.pixel(x, y)) + Green(s.pixel(x, y)) + Blue(s.pixel(x, y));
    return sum;
}

TEST(ExplosionStrip, UnusedColumnsAreBlack)
{
    const Surface& s = Pictures().ExplodeSprite;
    EXPECT_TRUE(AllBlack(s, {0, 0, 51, 53})) << "columns 0 to 50";
    // 357 is 7 * 51, where a seventh frame would start, but only 41 columns are left there.
    EXPECT_TRUE(AllBlack(s, {357, 0, 41, 53})) << "columns 357 to 397";
}

TEST(ExplosionStrip, SixDistinctRedFrames)
{
    const Surface& s = Pictures().ExplodeSprite;
    for (int f = 1; f <= 6; ++f) {
        EXPECT_GT(FigurePixels(s, ExplosionFrame(f)), 60) << "frame " << f;
        // Starting at f + 1 compares each pair once, 15 pairs in all, and never a frame with
        // itself.
        for (int g = f + 1; g <= 6; ++g)
            EXPECT_NE(Cut(s, ExplosionFrame(f)), Cut(s, ExplosionFrame(g))) << f << " and " << g;
        // The colour is judged by the sums over a whole frame, so single white or dark pixels do
        // not matter as long as red leads green and green leads blue.
        long long red = 0, green = 0, blue = 0;
        const Rect r = ExplosionFrame(f);
        for (int y = 0; y < r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                red += Red(s.pixel(x, y));
                green += Green(s.pixel(x, y));
                blue += Blue(s.pixel(x, y));
            }
        EXPECT_GT(red, green) << "frame " << f;
        EXPECT_GT(green, blue) << "frame " << f;
    }
}

TEST(ExplosionStrip, CoreBurnsWhiteThenOpensIntoARingThenFades)
{
    const Surface& s = Pictures().ExplodeSprite;
    // The strip has one row of frames starting at row 0, so half the height is already the middle
    // row of the sheet.
    const auto centre = [&](int f) {
        const Rect r = ExplosionFrame(f);
        return s.pixel(r.x + r.w / 2, r.h / 2);
    };
    const auto white = [](Pixel p) { return Red(p) > 240 && Green(p) > 240 && Blue(p) > 200; };
    const auto bright = [](Pixel p) { return Red(p) > 200 && Green(p) > 100; };
    for (int f : {1, 2})
        EXPECT_TRUE(white(centre(f))) << "white-hot core in frame " << f;
    for (int f : {3, 4}) {
        // The centre must be nearly dark, below 150 of a possible 765, while the frame still has
        // bright pixels: together that makes a ring and not a burnt-out frame.
        const Pixel c = centre(f);
        EXPECT_LT(Red(c) + Green(c) + Blue(c), 150) << "dark centre in frame " << f;
        EXPECT_GT(CountPixels(s, ExplosionFrame(f), bright), 30) << "bright ring in frame " << f;
    }
    for (int f : {5, 6})
        EXPECT_FALSE(white(centre(f))) << "frame " << f;
    // The light must drop from frame 4 to 5 and again to 6. Earlier frames are left out, so the
    // blast may grow at first.
    EXPECT_GT(Light(s, ExplosionFrame(4)), Light(s, ExplosionFrame(5)));
    EXPECT_GT(Light(s, ExplosionFrame(5)), Light(s, ExplosionFrame(6)));
}

// ---- bonus strip and shot ----

TEST(BonusStrip, EveryIconLiesWithinItsCellWithItsColours)
{
    const Surface& s = Pictures().shieldSprite;
    const auto grey = [](Pixel p) { return std::max({Red(p), Green(p), Blue(p)}) - std::min({Red(p), Green(p), Blue(p)}) < 30; };
    const auto red = [](Pixel p) { return Red(p) > Green(p) + 60 && Red(p) > Blue(p) + 60; };
    const auto blue = [](Pixel p) { return Blue(p) > Red(p) + 40 && Blue(p) > Green(p) + 20; };
    const auto white = [](Pixel p) { return std::min({Red(p), Green(p), Blue(p)}) > 180; };
    // The upper limit on green and the lead of red keep white and yellow out: (255, 140, 40)
    // passes, (255, 230, 40) does not.
    const auto orange = [](Pixel p) { return Red(p) > 180 && Green(p) > 70 && Green(p) < 210 && Blue(p) < 110 && Red(p) > Green(p) + 30; };
    const struct {
        const char* name;
        bool (*colour)(Pixel);
        double share;
    } icons[] = {
        {"grey bomb", +grey, 0.6},
        {"red chip", +red, 0.4},
        {"blue shield", +blue, 0.6},
        {"white skull", +white, 0.3},
        {"orange helmet", +orange, 0.35},
    };
    // The loop below indexes icons by bonus kind, so the table must have an entry for every kind,
    // in the order of the cells on the strip.
    ASSERT_EQ(std::size(icons), static_cast<std::size_t>(assets::kBonusKinds));
    const int n = assets::kBonusSize;
    for (int k = 0; k < assets::kBonusKinds; ++k) {
        const Rect cell {n * k, 0, n, n};
        // The shares are taken of the drawn pixels, so an icon need not fill its cell; it must
        // only cover more than a quarter of it.
        const int figure = FigurePixels(s, cell);
        EXPECT_GT(figure, n * n / 4) << icons[k].name;
        EXPECT_GT(CountPixels(s, cell, icons[k].colour), icons[k].share * figure) << icons[k].name;
        // A black ring round every icon: none is cut by its cell or touches its neighbour.
        EXPECT_TRUE(AllBlack(s, {cell.x, 0, n, 1})) << icons[k].name;
        EXPECT_TRUE(AllBlack(s, {cell.x, n - 1, n, 1})) << icons[k].name;
        EXPECT_TRUE(AllBlack(s, {cell.x, 0, 1, n})) << icons[k].name;
        EXPECT_TRUE(AllBlack(s, {cell.x + n - 1, 0, 1, n})) << icons[k].name;
    }
}

TEST(Shot, IsARedBallWithAWhiteHighlightAndABlueRim)
{
    const Surface& s = Pictures().ShotSprite;
    for (const auto& [x, y] : {std::pair {0, 0}, std::pair {9, 0}, std::pair {0, 9}, std::pair {9, 9}})
        EXPECT_TRUE(IsBlack(s.pixel(x, y))) << "round, so corner " << x << "," << y << " is empty";
    // Ten columns and rows have no single middle pixel; this is the lower right of the four
    // central ones.
    const Pixel middle = s.pixel(5, 5);
    EXPECT_GT(Red(middle), 150);
    EXPECT_LT(Green(middle), 80);
    const Rect all {0, 0, 10, 10};
    EXPECT_GT(CountPixels(s, all, [](Pixel p) { return Red(p) > 230 && Green(p) > 200 && Blue(p) > 200; }), 0);
    // The rim: blue pixels along the edge of the ball.
    int rim = 0;
    // Positions 2 to 7 on four sides give 24 pixels, and at least half of them must be blue.
    // Leaving out the corners means no pixel is counted twice.
    for (int i = 2; i <= 7; ++i)
        for (const Pixel p : {s.pixel(i, 0), s.pixel(i, 9), s.pixel(0, i), s.pixel(9, i)})
            rim += Blue(p) > Red(p) + 40 ? 1 : 0;
    EXPECT_GE(rim, 12);
}

// ---- star field ----

TEST(StarField, BlackSkyWithWhiteStarsAndVioletGlows)
{
    const Surface& s = Pictures().picBack;
    const Rect all {0, 0, s.width(), s.height()};
    const int pixels = s.width() * s.height();
    // Every pixel that is not part of the figure is black, so the sky is found by subtraction.
    const int black = pixels - FigurePixels(s, all);
    // Multiplying before dividing keeps the limit exact: 198616 pixels * 85 / 100 gives 168823,
    // and the product still fits an int.
    EXPECT_GT(black, pixels * 85 / 100) << "mostly black";
    EXPECT_GT(CountPixels(s, all, [](Pixel p) { return std::min({Red(p), Green(p), Blue(p)}) > 200; }), 200) << "white stars";
    EXPECT_GT(CountPixels(s, all, [](Pixel p) { return Blue(p) > 60 && Red(p) > Green(p) + 25 && Blue(p) > Green(p) + 50; }), 300)
        << "violet glows";
    // The top byte carries no colour and must be 0xFF throughout. A pixel without it could look
    // right and still compare as different.
    EXPECT_EQ(CountPixels(s, all, [](Pixel p) { return (p >> 24) != 0xFFu; }), 0) << "every pixel a valid surface pixel";
}

// Share of glow pixels along one edge whose neighbour across the edge, in the
// next tile, is lit too: a glow cut off by the edge would show as a hard line.
struct Seam {
    // Every glow pixel found on either side of the edge is counted here; continued counts those
    // among them with a lit neighbour.
    int glowPixels = 0;
    int continued = 0;
};

// With vertical set, the top row is compared with the bottom row, column by column; otherwise the
// left column with the right one. These lines touch when copies of the field are laid next to each
// other.
Seam AcrossEdge(const Surface& s, bool vertical)
{
    const auto glow = [](Pixel p) { return Blue(p) > 50 && Blue(p) > Green(p) + 25; };
    Seam seam;
    const int length = vertical ? s.width() : s.height();
    for (int i = 0; i < length; ++i) {
        const Pixel first = vertical ? s.pixel(i, 0) : s.pixel(0, i);
        const Pixel last = vertical ? s.pixel(i, s.height() - 1) : s.pixel(s.width() - 1, i);
        // Each pair is looked at from both sides, as a glow may be cut off on either one. If both
        // pixels glow, they add two to each count.
        for (const auto& [here, across] : {std::pair {first, last}, std::pair {last, first}}) {
            if (glow(here)) {
                ++seam.glowPixels;
                // The neighbour need only be other than black: a glow fades outwards, so the pixel
                // across may be too dim to count as glow itself.
                seam.continued += IsBlack(across) ? 0 : 1;
            }
        }
    }
    return seam;
}

TEST(StarField, GlowsRunOnAcrossTheEdgesWhenTiled)
{
    // Fields of other seeds too, so that glows surely lie across both seams.
    std::array<Seam, 2> total {};
    // The seeds are fixed, so the test sees the same twelve fields on each run.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const Surface s = assets::detail::DrawStarField(seed);
        for (std::size_t i = 0; i < 2; ++i) {
            const Seam seam = AcrossEdge(s, i == 0);
            total[i].glowPixels += seam.glowPixels;
            total[i].continued += seam.continued;
        }
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const char* edges = i == 0 ? "top and bottom" : "left and right";
        // Without enough glow pixels on a seam the share below would say nothing; with none at all
        // it would pass as 0 >= 0.
        ASSERT_GT(total[i].glowPixels, 20) << edges;
        // At least nine in ten, written in whole numbers: 30 glow pixels need 27 that continue,
        // since 270 >= 270.
        EXPECT_GE(total[i].continued * 10, total[i].glowPixels * 9) << edges;
    }
}

TEST(StarField, GameFieldIsTheFieldOfItsSeed)
{
    EXPECT_EQ(Pictures().picBack, assets::detail::DrawStarField(assets::detail::kStarFieldSeed));
    // The neighbouring seed must give another field, which shows that the seed really has an
    // effect on the drawing.
    EXPECT_NE(Pictures().picBack, assets::detail::DrawStarField(assets::detail::kStarFieldSeed + 1));
}

TEST(GamePictures, AreTheSameOnEveryCall)
{
    // A fresh drawing is compared with the shared one. Calling Pictures() twice would only compare
    // the same object with itself.
    const GamePictures a = assets::DrawGamePictures();
    const GamePictures& b = Pictures();
    EXPECT_EQ(a.picBack, b.picBack);
    for (std::size_t t = 0; t < 3; ++t) {
        EXPECT_EQ(a.picSprite[t], b.picSprite[t]) << t;
        EXPECT_EQ(a.picMask[t], b.picMask[t]) << t;
    }
    EXPECT_EQ(a.EnemySprite, b.EnemySprite);
    EXPECT_EQ(a.EnemyMask, b.EnemyMask);
    EXPECT_EQ(a.ExplodeSprite, b.ExplodeSprite);
    EXPECT_EQ(a.ExplodeMask, b.ExplodeMask);
    EXPECT_EQ(a.shieldSprite, b.shieldSprite);
    EXPECT_EQ(a.shieldMask, b.shieldMask);
    EXPECT_EQ(a.ShotSprite, b.ShotSprite);
    EXPECT_EQ(a.ShotMask, b.ShotMask);
}

} // namespace
