/*
 * Checks what the drawing steps copy where, by decoding single pixels of the finished surfaces.
 * The fixture tests start a game, then either run whole ticks or call ScrollBackground and
 * DrawShip themselves, and read the result from picBuf, picField or picShields. Since a traced
 * pixel carries its own sheet and position, one pixel tells which source pixel landed there. The
 * plain tests need no game: they call DrawSprite, TileGrid and TileBackground on surfaces of their
 * own. The background must be scrolled before the ship is drawn, because scrolling repaints the
 * frame.
 */
#include "tests/game/gamefixture.h"

#include "game/drawing.h"
#include "game/ships.h"

#include <set>

namespace {

using testing_support::GameFixture;
using testing_support::ShipPixel;
using testing_support::StarPixel;

// Which star-field row shows at row y of the frame, in a column that neither
// the ship nor the enemies (which the fake random source puts at x 0) cross.
int StarRowAt(const platform::Surface& field, int y)
{
    const testing_support::Traced traced = testing_support::Decode(field.pixel(300, y));
    EXPECT_EQ(traced.sheet, testing_support::kStars);
    EXPECT_EQ(traced.x, 300);
    return traced.y;
}

TEST_F(GameFixture, FirstFrameShowsTheStarFieldFivePixelsDown)
{
    start(game::kExecutioner);
    runTicks(1);
    const auto& field = game.screen.picField;
    // Rows 483 to 487 at the top, from the copy at -483; then rows 0 to 482 from y = 5.
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(StarRowAt(field, y), 483 + y);
    // Steps of 37 sample 14 rows from 5 to 486; the check after the loop covers the last row and
    // column.
    for (int y = 5; y < 488; y += 37)
        EXPECT_EQ(StarRowAt(field, y), y - 5);
    EXPECT_EQ(field.pixel(406, 487), StarPixel(406, 482));
}

TEST_F(GameFixture, StarFieldCopiesArePaintedBeforeTheyWrap)
{
    start(game::kExecutioner);
    // At 5 pixels a tick, tick 97 leaves the copies at 485 and -3, and tick 98 is the first to
    // take one past the 488-row field, to 490.
    runTicks(98);
    // This tick painted the copies at 490, below the field where nothing
    // shows, and at 2; the top two rows keep the previous frame's, which had
    // its copy at -3.
    const auto& buffer = game.screen.picBuf;
    EXPECT_EQ(StarRowAt(buffer, 0), 3);
    EXPECT_EQ(StarRowAt(buffer, 1), 4);
    EXPECT_EQ(StarRowAt(buffer, 2), 0);
    EXPECT_EQ(StarRowAt(buffer, 487), 485);
}

TEST_F(GameFixture, ShipIsDrawnFromItsCurrentFrame)
{
    for (int ship = 0; ship < 3; ++ship) {
        start(ship);
        const int w = game::kShips[ship].width;
        const int h = game::kShips[ship].height;
        for (int frame = 1; frame <= 3; ++frame) {
            state.ShipFrame = static_cast<std::int16_t>(frame);
            // Repaints the stars, so that the pixels checked below come from this round's draw and
            // not from the ship or frame before.
            game::ScrollBackground(game);
            game::DrawShip(game);
            const auto& buffer = game.screen.picBuf;
            const int x = state.Player.X;
            const int y = state.Player.Y;
            EXPECT_EQ(buffer.pixel(x, y), ShipPixel(ship, frame, 0, 0));
            EXPECT_EQ(buffer.pixel(x + w - 1, y + h - 1), ShipPixel(ship, frame, w - 1, h - 1));
            // Nothing beyond the frame's w by h.
            EXPECT_EQ(testing_support::Decode(buffer.pixel(x + w, y)).sheet, testing_support::kStars);
            EXPECT_EQ(testing_support::Decode(buffer.pixel(x, y + h)).sheet, testing_support::kStars);
            // And the same frame in the heads-up box.
            EXPECT_EQ(game.screen.picShields.pixel(w - 1, h - 1), ShipPixel(ship, frame, w - 1, h - 1));
        }
    }
}

TEST_F(GameFixture, BlankFrameZeroIsNeverShown)
{
    start(game::kSpeeder);
    std::set<int> shown;
    for (int i = 0; i < 100; ++i) {
        clock.advance(97);
        game::Tick(game);
        // The ship's top-left pixel comes from x = frame * 37 of its sheet, so a decoded x of 74
        // means frame 2.
        shown.insert(testing_support::Decode(game.screen.picField.pixel(state.Player.X, state.Player.Y)).x / 37);
    }
    EXPECT_EQ(shown, (std::set<int> {1, 2, 3}));
}

TEST_F(GameFixture, HeadsUpBoxStartsBlackForEachGame)
{
    start(game::kSpeeder);
    runTicks(1);
    start(game::kDreadnaut);
    EXPECT_EQ(game.screen.picShields.width(), 102);
    EXPECT_EQ(game.screen.picShields.height(), 64);
    for (int y = 0; y < 64; ++y)
        ASSERT_EQ(game.screen.picShields.pixel(101, y), platform::kBlack);
}

TEST(DrawSprite, MaskKeepsTheBackgroundAroundTheFigure)
{
    platform::Surface sprite(3, 1);
    sprite.setPixel(1, 0, platform::fromBgr(0x0000FF));
    // The mask comes from the sprite's own black pixels: those at x 0 and 2 let the background
    // through, and the red one at x 1 replaces it.
    const platform::Surface mask = assets::MaskFor(sprite);
    platform::Surface dest(3, 1, platform::fromBgr(0x123456));
    game::DrawSprite(dest, 0, 0, 3, 1, sprite, mask, 0, 0);
    EXPECT_EQ(dest.pixel(0, 0), platform::fromBgr(0x123456));
    EXPECT_EQ(dest.pixel(1, 0), platform::fromBgr(0x0000FF));
    EXPECT_EQ(dest.pixel(2, 0), platform::fromBgr(0x123456));
}

TEST(DrawSprite, IsClippedAtEveryEdgeOfTheField)
{
    platform::Surface sprite(10, 10, platform::fromBgr(0x00FF00));
    const platform::Surface mask = assets::MaskFor(sprite);
    struct Place {
        int x;
        int y;
        int visible;
    };
    // The third number is the area left inside the 407 by 488 field. At x -5 or 402, 5 columns of
    // 10 rows remain, so 50; at y -7, 3 rows of 10, so 30; at (-3, -3) and (400, 481) a corner of
    // 7 by 7, so 49.
    const Place places[] = {
        {-5, 100, 50}, {402, 100, 50}, {100, -25, 0}, {100, -7, 30}, {100, 483, 50},
        {-10, 100, 0}, {407, 100, 0}, {100, 488, 0}, {-3, -3, 49}, {400, 481, 49},
    };
    for (const Place& p : places) {
        // A new black field for each place, so that the lit pixels counted belong to this one
        // draw.
        platform::Surface field(407, 488);
        game::DrawSprite(field, p.x, p.y, 10, 10, sprite, mask, 0, 0);
        int lit = 0;
        for (int y = 0; y < 488; ++y) {
            for (int x = 0; x < 407; ++x)
                lit += field.pixel(x, y) != platform::kBlack;
        }
        EXPECT_EQ(lit, p.visible) << "at " << p.x << ", " << p.y;
    }
}

TEST(TileBackground, MainWindowGetsNineTilesAndTheHighScoreWindowSix)
{
    const platform::Size tile {411, 492};
    std::vector<game::TileOrigin> nine;
    // The order counts, since whole vectors are compared: down a column first, then to the next
    // one on the right.
    for (int x : {0, 411, 822}) {
        for (int y : {0, 492, 984})
            nine.push_back({x, y});
    }
    EXPECT_EQ(game::TileGrid(platform::outerSize({562, 507}, true), tile), nine);

    std::vector<game::TileOrigin> six;
    for (int x : {0, 411, 822}) {
        for (int y : {0, 492})
            six.push_back({x, y});
    }
    EXPECT_EQ(game::TileGrid(platform::outerSize({449, 321}, false), tile), six);
}

TEST(TileBackground, EachTileIsTheStarFieldStretchedByFourPixels)
{
    const assets::GamePictures pictures = testing_support::TracerPictures();
    platform::Surface image(562, 507);
    game::TileBackground(image, platform::outerSize({562, 507}, true), pictures.picBack);
    EXPECT_EQ(image.pixel(0, 0), StarPixel(0, 0));
    EXPECT_EQ(image.pixel(410, 491), StarPixel(406, 487));
    EXPECT_EQ(image.pixel(411, 0), StarPixel(0, 0));
    EXPECT_EQ(image.pixel(0, 492), StarPixel(0, 0));
    // This pixel lies in the second tile both ways, at (561 - 411, 506 - 492) = (150, 14). Shrunk
    // back by 407 / 411 and 488 / 492 and cut to whole numbers, that is star pixel (148, 13).
    EXPECT_EQ(image.pixel(561, 506), StarPixel((150 * 407) / 411, (14 * 488) / 492));
}

} // namespace
