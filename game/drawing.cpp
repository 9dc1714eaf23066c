/*
 * Builds a frame in the hidden back buffer and copies it to the visible field in one blit; it also
 * tiles a picture across a window's image. ScrollBackground paints over the buffer, so sprites
 * have to be drawn after it and before FlipBuffer. DrawSprite's two blits combine with what the
 * target already holds.
 */
#include "game/drawing.h"

namespace game {

using platform::BitBlt;
using platform::RasterOp;

void DrawSprite(platform::Surface& dest, int x, int y, int w, int h,
    const platform::Surface& sprite, const platform::Surface& mask, int sx, int sy)
{
    // The mask has to go first: ANDed after the sprite, its black area would wipe out the figure
    // just drawn.
    BitBlt(dest, x, y, w, h, mask, sx, sy, RasterOp::SrcAnd);
    BitBlt(dest, x, y, w, h, sprite, sx, sy, RasterOp::SrcPaint);
}

void DrawShip(Game& g)
{
    const GameState& s = g.state;
    const int type = s.ShipType;
    const int w = s.ShipWidth[type];
    const int h = s.ShipHeight[type];
    // Frames lie side by side, one ship width apart: at width 60, frame 2 starts at x = 120.
    const int sx = w * s.ShipFrame;
    const auto& sprite = g.pictures.picSprite[type];
    const auto& mask = g.pictures.picMask[type];
    DrawSprite(g.screen.picBuf, s.Player.X, s.Player.Y, w, h, sprite, mask, sx, 0);
    // The box is never cleared here: where this frame's mask is white, an
    // earlier frame's pixels stay.
    DrawSprite(g.screen.picShields, 0, 0, w, h, sprite, mask, sx, 0);
}

void ScrollBackground(Game& g)
{
    GameState& s = g.state;
    const auto& back = g.pictures.picBack;
    s.BackY1 = static_cast<std::int16_t>(s.BackY1 + 5);
    s.BackY2 = static_cast<std::int16_t>(s.BackY2 + 5);
    BitBlt(g.screen.picBuf, 0, s.BackY1, back.width(), back.height(), back, 0, 0, RasterOp::SrcCopy);
    BitBlt(g.screen.picBuf, 0, s.BackY2, back.width(), back.height(), back, 0, 0, RasterOp::SrcCopy);
    // Both copies are painted before the wrap, so the two stay exactly one
    // field height apart.
    if (s.BackY1 >= kFieldHeight)
        s.BackY1 = static_cast<std::int16_t>(s.BackY2 - kFieldHeight);
    // A copy that has left the bottom goes one height above the other: in a field 400 high, tops
    // at 0 and 400 become 0 and -400.
    if (s.BackY2 >= kFieldHeight)
        s.BackY2 = static_cast<std::int16_t>(s.BackY1 - kFieldHeight);
}

void FlipBuffer(Game& g)
{
    BitBlt(g.screen.picField, 0, 0, kFieldWidth, kFieldHeight, g.screen.picBuf, 0, 0, RasterOp::SrcCopy);
}

std::vector<TileOrigin> TileGrid(platform::Size windowOuter, platform::Size tile)
{
    std::vector<TileOrigin> origins;
    // An empty tile would divide by zero below.
    if (tile.width <= 0 || tile.height <= 0)
        return origins;
    // A window 500 wide with tiles of 200 gives 500 / 200 + 1 = 3, and the inclusive loop puts
    // columns at 0, 200, 400 and 600.
    const int columns = windowOuter.width / tile.width + 1;
    const int rows = windowOuter.height / tile.height + 1;
    for (int i = 0; i <= columns; ++i) {
        for (int j = 0; j <= rows; ++j)
            origins.push_back({i * tile.width, j * tile.height});
    }
    return origins;
}

void TileBackground(platform::Surface& windowImage, platform::Size windowOuter, const platform::Surface& picture)
{
    const platform::Size tile {picture.width() + 2 * kPictureBoxBorder, picture.height() + 2 * kPictureBoxBorder};
    for (const TileOrigin& origin : TileGrid(windowOuter, tile))
        platform::StretchPaint(windowImage, origin.x, origin.y, tile.width, tile.height, picture);
}

} // namespace game
