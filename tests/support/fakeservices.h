#pragma once

// The game's services, every one a fake, with a fresh program folder. A test
// fixture derives from it to have them all by their plain names.

#include "game/game.h"
#include "tests/support/fakes.h"

namespace testing_support {

class FakeServices {
protected:
    game::Services services() { return {clock, keys, random, dialogs, sound, folder.path()}; }

    FakeClock clock;
    FakeKeys keys;
    FakeRandom random;
    FakeDialogs dialogs;
    FakeSound sound;
    TempFolder folder;
};

} // namespace testing_support
