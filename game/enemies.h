#pragma once

// Up to five enemies enter at the top of the field and descend; one that
// passes the bottom costs the player 25 points.

#include "game/game.h"

namespace game {

inline constexpr int kEnemyWidth = 62;
inline constexpr int kEnemyHeight = 38;
inline constexpr int kEnemyEntryY = -25;
inline constexpr std::int32_t kDeparturePenalty = 25;

// Puts a new enemy into the lowest free slot of the five, if there is one.
void SpawnEnemy(Game& g);
// Moves, animates, retires and draws the enemies in play.
void MoveEnemies(Game& g);

} // namespace game
