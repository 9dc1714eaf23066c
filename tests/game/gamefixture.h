#pragma once

// A Game on fakes, with pictures whose every pixel tells where it came from,
// so that a test can read off a frame exactly what was copied where.

#include "assets/pictures.h"
#include "game/game.h"
#include "game/startgame.h"
#include "game/tick.h"
#include "tests/support/fakes.h"

#include <gtest/gtest.h>

namespace testing_support {

// Star field pixel (x, y) holds x in its low 9 bits and y in the 9 above.
platform::Pixel StarPixel(int x, int y);
// Ship sheet pixel of frame f at (x, y) within the frame; frame 0 is black.
platform::Pixel ShipPixel(int shipType, int frame, int x, int y);

assets::GamePictures TracerPictures();

class GameFixture : public ::testing::Test {
protected:
    void start(int shipType);
    void runTicks(int count);

    FakeClock clock;
    FakeKeys keys;
    FakeRandom random;
    FakeDialogs dialogs;
    FakeTimer timer;
    TempFolder folder;
    game::GameState state;
    assets::GamePictures pictures = TracerPictures();
    game::Game game {state, game::Services {clock, keys, random, dialogs, folder.path()}, timer, pictures};
};

} // namespace testing_support
