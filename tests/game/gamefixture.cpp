/*
 * Builds the traced pictures and drives the game for the tests. Tracer packs a sheet number and a
 * position into a colour, and Decode takes them apart again. TracerPictures fills the sheets with
 * such colours and derives the masks from them, so a pixel keeps its origin through any plain
 * copy. A test calls start first and then runTicks.
 */
#include "tests/game/gamefixture.h"

namespace testing_support {

// Bits 0 to 9 hold x, 10 to 19 y and 20 to 23 the sheet, under full alpha. Sheet 5 at (51, 0)
// becomes 0xFF500033. A coordinate above 1023 would spill into the next field.
platform::Pixel Tracer(int sheet, int x, int y)
{
    return 0xFF000000u | (static_cast<platform::Pixel>(sheet) << 20) | (static_cast<platform::Pixel>(y) << 10)
        | static_cast<platform::Pixel>(x);
}

Traced Decode(platform::Pixel pixel)
{
    return {static_cast<int>((pixel >> 20) & 0xF), static_cast<int>(pixel & 0x3FF), static_cast<int>((pixel >> 10) & 0x3FF)};
}

platform::Pixel ShipPixel(int shipType, int frame, int x, int y)
{
    // Relies on kShip0, kShip1 and kShip2 following one another in the enum. The frames lie side
    // by side, so x is moved right by whole frame widths.
    return Tracer(kShip0 + shipType, frame * assets::kShipFrameWidth[shipType] + x, y);
}

namespace {

// A sheet traced pixel by pixel, black where shown says no.
template <typename Shown>
platform::Surface TracedSheet(int sheet, int width, int height, Shown shown)
{
    platform::Surface s(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (shown(x, y))
                s.setPixel(x, y, Tracer(sheet, x, y));
        }
    }
    return s;
}

} // namespace

assets::GamePictures TracerPictures()
{
    assets::GamePictures p;
    p.picBack = TracedSheet(kStars, assets::kFieldWidth, assets::kFieldHeight, [](int, int) { return true; });
    for (int type = 0; type < 3; ++type) {
        const int w = assets::kShipFrameWidth[type];
        p.picSprite[type] = TracedSheet(kShip0 + type, w * assets::kShipFrames, assets::kShipFrameHeight[type],
            [w](int x, int) { return x >= w; });
        // Made after the sheet is filled, since the mask depends on which pixels are black.
        p.picMask[type] = assets::MaskFor(p.picSprite[type]);
    }
    // Frames are 39 rows apart and the last row of each is black, which leaves 38 rows to show: 39
    // to 76 for frame 1, 78 to 115 for frame 2.
    p.EnemySprite = TracedSheet(kEnemySheet, assets::kEnemyWidth, assets::kEnemySheetHeight,
        [](int, int y) { return y >= assets::kEnemyFramePitch && y % assets::kEnemyFramePitch != 38; });
    p.EnemyMask = assets::MaskFor(p.EnemySprite);
    p.ExplodeSprite = TracedSheet(kExplosionStrip, assets::kExplosionStripWidth, assets::kExplosionHeight,
        [](int x, int) { return x >= assets::kExplosionWidth && x < 7 * assets::kExplosionWidth; });
    p.ExplodeMask = assets::MaskFor(p.ExplodeSprite);
    p.shieldSprite = TracedSheet(kBonusStrip, assets::kBonusSize * assets::kBonusKinds, assets::kBonusSize,
        [](int, int) { return true; });
    p.shieldMask = assets::MaskFor(p.shieldSprite);
    p.ShotSprite = TracedSheet(kShotPicture, assets::kShotSize, assets::kShotSize, [](int, int) { return true; });
    p.ShotMask = assets::MaskFor(p.ShotSprite);
    return p;
}

void GameFixture::start(int shipType)
{
    state.ShipType = static_cast<std::int16_t>(shipType);
    game::StartGame(game);
}

void GameFixture::runTicks(int count)
{
    for (int i = 0; i < count; ++i) {
        // Time moves before the tick, so that even the first tick sees 20 ms gone by.
        clock.advance(20);
        game::Tick(game);
    }
}

} // namespace testing_support
