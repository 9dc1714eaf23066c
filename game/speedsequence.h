#pragma once

// NoRepeatRandom: the whole numbers Low to High in a shuffled-looking order in
// which each comes exactly once per cycle of High - Low + 1 calls. It is a
// full-period linear congruential sequence: the multiplier minus one holds
// every prime factor of the range size (and 4 when the size is a multiple of
// 4) and the increment shares no factor with it.

#include "game/gamestate.h"
#include "platform/random.h"

#include <cstdint>

namespace game {

// The generator's set-up for one range size, worked out by trial division.
struct SequenceSetUp {
    std::int32_t Multiplier = 0;
    std::int32_t Increment = 0;
};
SequenceSetUp SetUpSequence(std::int32_t size);

// The next value from Low to High. The sequence lives in the state for the
// whole run, so it goes on from game to game; a call with another range sets
// it up afresh, with a new seed drawn from the shared random source. With
// High below Low there is no range: the call returns Low and changes nothing.
std::int16_t NoRepeatRandom(SpeedSequence& sequence, platform::RandomSource& random, std::int16_t low, std::int16_t high);

} // namespace game
