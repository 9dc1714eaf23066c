#pragma once

// A Game on fakes, with pictures whose every pixel tells where it came from,
// so that a test can read off a frame exactly what was copied where.

#include "assets/pictures.h"
#include "game/game.h"
#include "game/startgame.h"
#include "game/tick.h"
#include "tests/support/fakeservices.h"

#include <gtest/gtest.h>

namespace testing_support {

// Every picture's pixel (x, y) holds its sheet's number in the top four
// colour bits, then y and x in ten bits each. The areas that the game never
// shows (a ship sheet's frame 0, the enemy sheet's top rows, the explosion
// strip's first cell) are black, as in the real pictures.
enum Sheet { kStars, kShip0, kShip1, kShip2, kEnemySheet, kExplosionStrip, kBonusStrip, kShotPicture };

platform::Pixel Tracer(int sheet, int x, int y);

struct Traced {
    int sheet;
    int x;
    int y;
    bool operator==(const Traced&) const = default;
};
Traced Decode(platform::Pixel pixel);

inline platform::Pixel StarPixel(int x, int y)
{
    return Tracer(kStars, x, y);
}
// Ship sheet pixel of frame f at (x, y) within the frame.
platform::Pixel ShipPixel(int shipType, int frame, int x, int y);

assets::GamePictures TracerPictures();

class GameFixture : public ::testing::Test, protected FakeServices {
protected:
    void start(int shipType);
    void runTicks(int count);

    FakeTimer timer;
    game::GameState state;
    assets::GamePictures pictures = TracerPictures();
    game::Game game {state, services(), timer, pictures};
};

} // namespace testing_support
