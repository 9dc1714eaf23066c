/*
 * Shots occupy slots 1 to ShotsFired, and that counter links the three functions: FireShot
 * advances it, MoveShots walks the slots and resets it, and DrawShotReserve draws what remains of
 * ShotCapacity. FireShot doesn't test for a spent magazine, so its caller must.
 */
#include "game/shots.h"

#include "game/drawing.h"

#include <array>
#include <optional>

namespace game {

namespace {

struct Guns {
    int first;
    std::optional<int> second;
};

// X offsets of the guns from the ship's left edge, by ship type.
constexpr std::array<Guns, 3> kGuns {{{24, std::nullopt}, {24, 68}, {25, 3}}};

void LoadNextSlot(GameState& s, int offset)
{
    // Slots count from 1: with a capacity of 20, 0 gives 1 and 19 gives 20, but 20 wraps and
    // overwrites slot 1.
    s.ShotsFired = static_cast<std::int16_t>(s.ShotsFired % s.ShotCapacity + 1);
    s.Shots[static_cast<std::size_t>(s.ShotsFired)] = Shot {s.Player.X + offset, s.Player.Y, true};
}

void DrawShot(platform::Surface& dest, const assets::GamePictures& pictures, int x, int y)
{
    DrawSprite(dest, x, y, kShotSize, kShotSize, pictures.ShotSprite, pictures.ShotMask, 0, 0);
}

} // namespace

void FireShot(Game& g)
{
    GameState& s = g.state;
    const Guns& guns = kGuns[static_cast<std::size_t>(s.ShipType)];
    LoadNextSlot(s, guns.first);
    if (guns.second)
        LoadNextSlot(s, *guns.second);
}

void MoveShots(Game& g)
{
    GameState& s = g.state;
    const int fired = s.ShotsFired;
    for (int i = 1; i <= fired; ++i) {
        Shot& shot = s.Shots[static_cast<std::size_t>(i)];
        if (!shot.Active)
            continue;
        shot.Y -= kShotStep;
        // A shot fired at Y 413 is last drawn at 13, then retires undrawn at -7.
        if (shot.Y < 0)
            shot.Active = false;
        else
            DrawShot(g.screen.picBuf, g.pictures, shot.X, shot.Y);
    }

    int retired = 0;
    for (int i = 1; i <= s.ShotsFired; ++i)
        retired += !s.Shots[static_cast<std::size_t>(i)].Active;
    // Only fired slots are counted, so 5 retired shots of 20 never refill a part-used magazine.
    if (retired == s.ShotCapacity)
        s.ShotsFired = 0;
}

void DrawShotReserve(Game& g)
{
    const GameState& s = g.state;
    platform::Surface& panel = g.screen.PicShots;
    panel.fill(platform::kBlack);
    int column = 0;
    int y = 0;
    for (int left = s.ShotCapacity - s.ShotsFired; left > 0; --left) {
        if (column == 10) {
            column = 0;
            y += kShotSize + 2;
        }
        DrawShot(panel, g.pictures, 10 * column + 2, y);
        ++column;
    }
}

} // namespace game
