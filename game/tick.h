#pragma once

#include "game/game.h"

namespace game {

// One tick of the game, run by every event of the 20 ms game timer. Every
// movement is a fixed step per tick, so a slow machine makes the game slower,
// never jumpier; only the ship's animation and the gap between firings are
// measured in milliseconds.
void Tick(Game& g);

// The level's bonus chance: the higher the level, the fewer ticks offer a
// bonus to SpawnBonus. It passes for 99 of the 100 draws at level 0 and for
// none from level 25 on. The random source is re-seeded every time.
void BonusGate(Game& g);

} // namespace game
