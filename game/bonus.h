#pragma once

// Bonuses: a 30 by 30 icon that falls 2 pixels per tick, at most one at a
// time. The ship collects it on touching it, and its kind, drawn when it
// started, takes effect at once.

#include "game/game.h"

namespace game {

enum BonusKinds : std::int16_t {
    BonusBomb = 0,    // every enemy slot explodes
    BonusShields = 1, // the red chip: shields back to their maximum
    BonusHull = 2,    // the blue shield: the hull back to its maximum
    BonusSkull = 3,   // 1000 off the hull and no shields; ends no game by itself
    BonusBoost = 4,   // the helmet: 200 more hull and shields, with no cap
};

inline constexpr int kBonusSize = assets::kBonusSize;

// May start a bonus, with a chance of 1 in 100; never replaces a falling one.
void SpawnBonus(Game& g);
// Moves and draws the falling bonus; it ends once it has passed the bottom.
void MoveBonus(Game& g);
// The ship picks up the falling bonus.
void CollectBonus(Game& g);

} // namespace game
