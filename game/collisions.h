#pragma once

// Every contact of a tick, judged on the positions the coming frame shows:
// enemies ramming the ship, shots striking enemies, the ship collecting the
// bonus and enemies crashing into each other, in this order.

#include "game/game.h"

namespace game {

// The ship's collision box is 59 pixels high whatever its picture's height.
inline constexpr int kPlayerBoxHeight = 59;

struct Box {
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};

// Boxes that only touch along an edge or at a corner do not overlap.
constexpr bool Overlap(const Box& a, const Box& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

void CheckCollisions(Game& g);

} // namespace game
