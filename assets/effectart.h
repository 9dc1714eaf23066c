#pragma once

// The rest of the game's figures: explosion frames, bonus icons, the shot, and
// the star field behind everything.

#include "platform/surface.h"

#include <QPainter>

#include <cstdint>

namespace assets::detail {

// Explosion frame 1 to 6 in its 51 by 53 cell.
void PaintExplosion(QPainter& painter, int frame);

// Bonus icon of the given kind (0 to 4) in its 30 by 30 cell.
void PaintBonus(QPainter& painter, int kind);

// The shot in its 10 by 10 picture.
void PaintShot(QPainter& painter);

// The star field, 407 by 488, its stars placed by seed. The field scrolls and is
// tiled, so every star near an edge is painted again across the opposite edge:
// the picture wraps seamlessly.
platform::Surface DrawStarField(std::uint64_t seed);
inline constexpr std::uint64_t kStarFieldSeed = 0x57A25u;

} // namespace assets::detail
