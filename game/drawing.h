#pragma once

// Drawing into the back buffer and onto the play field. A sprite is drawn as
// its mask with AND, which cuts a black hole where the figure goes and keeps
// everything else, then the sprite with OR, which fills the hole.

#include "game/game.h"
#include "platform/windowframe.h"

#include <vector>

namespace game {

void DrawSprite(platform::Surface& dest, int x, int y, int w, int h,
    const platform::Surface& sprite, const platform::Surface& mask, int sx, int sy);

// The ship in its current frame, into the back buffer and into the heads-up box.
void DrawShip(Game& g);
// Moves the star field 5 pixels down and paints it over the whole back buffer.
void ScrollBackground(Game& g);
// Copies the finished frame onto the visible play field.
void FlipBuffer(Game& g);

// Tiles a picture over a window's kept image. A tile is the picture box's
// outer size (the picture plus its 2-pixel border), so the picture is
// stretched by 4 pixels each way, and one tile more than needed is painted in
// each direction.
struct TileOrigin {
    int x = 0;
    int y = 0;
    bool operator==(const TileOrigin&) const = default;
};
inline constexpr int kPictureBoxBorder = 2;
std::vector<TileOrigin> TileGrid(platform::Size windowOuter, platform::Size tile);
void TileBackground(platform::Surface& windowImage, platform::Size windowOuter, const platform::Surface& picture);

} // namespace game
