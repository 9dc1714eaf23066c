#pragma once

// Explosions: six frames of the fireball strip, one per tick, at the top-left
// corner of the ship that was destroyed. Up to ten run at once, in slots 1
// to 10.

#include "game/game.h"

namespace game {

inline constexpr std::int32_t kEnemyScore = 350;
// A destroyed enemy is parked far below the field, out of reach of every
// collision test, until its slot is filled again.
inline constexpr std::int32_t kParkingY = kFieldWidth + 5000;

// Plays the explosion sound and starts an explosion in the next slot of the ring.
void StartExplosion(Game& g, std::int32_t x, std::int32_t y);
// Destroys enemy slot i, in play or not: explosion, slot freed and parked, 350 points.
void ExplodeEnemy(Game& g, int enemyIndex);
// Advances and draws the running explosions.
void DrawExplosions(Game& g);

} // namespace game
