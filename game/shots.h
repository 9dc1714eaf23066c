#pragma once

// The player's weapon: a magazine of ShotCapacity shots in slots 1 to
// ShotCapacity. A press takes one or two shots; they fly up 20 pixels per tick
// and retire past the top edge or on a hit. A spent magazine refills all at
// once, only when every one of its shots has retired.

#include "game/game.h"

namespace game {

inline constexpr int kShotSize = assets::kShotSize;
inline constexpr int kShotStep = 20;

// Takes the shot or shots of one press from the magazine at the ship's guns.
void FireShot(Game& g);
// Moves and draws the flying shots, then refills a spent magazine whose shots
// have all retired.
void MoveShots(Game& g);
// Redraws the panel of shots left, in rows of ten.
void DrawShotReserve(Game& g);

} // namespace game
