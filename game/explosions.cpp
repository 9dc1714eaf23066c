/*
 * Keeps explosions in a ring of slots in GameState: starting one fills the next slot, and each
 * drawing pass advances the active ones until their frames run out. Destroying an enemy starts one
 * at its position, then frees the enemy's slot and adds the score.
 */
#include "game/explosions.h"

#include "game/drawing.h"
#include "game/sound.h"

namespace game {

namespace {

constexpr int kFirstSlot = 1;
constexpr int kLastSlot = kExplosionSlots - 1;
constexpr int kLastFrame = 6;

} // namespace

void StartExplosion(Game& g, std::int32_t x, std::int32_t y)
{
    PlayWav(g, "explode.wav");
    GameState& s = g.state;
    // Slot 10 is followed by slot 1, so every explosion lands where the
    // drawing pass looks.
    s.ExplosionIndex = static_cast<std::int16_t>(s.ExplosionIndex >= kLastSlot ? kFirstSlot : s.ExplosionIndex + 1);
    // The slot is taken even if still active, so with ten running an eleventh replaces the oldest.
    s.Explosions[static_cast<std::size_t>(s.ExplosionIndex)] = Explosion {x, y, 0, true};
}

void ExplodeEnemy(Game& g, int enemyIndex)
{
    GameState& s = g.state;
    Craft& enemy = s.Enemies[static_cast<std::size_t>(enemyIndex)];
    // Has to come before the parking below, which overwrites Y.
    StartExplosion(g, enemy.X, enemy.Y);
    enemy.Active = false;
    enemy.Y = kParkingY;
    s.Score += kEnemyScore;
}

void DrawExplosions(Game& g)
{
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        Explosion& e = g.state.Explosions[static_cast<std::size_t>(slot)];
        if (!e.Active)
            continue;
        // Counted up before drawing, so frame 0 is never shown; at 7 the slot is freed undrawn.
        ++e.Frame;
        if (e.Frame > kLastFrame) {
            e.Active = false;
            continue;
        }
        DrawSprite(g.screen.picBuf, e.X, e.Y, assets::kExplosionWidth, assets::kExplosionHeight,
            g.pictures.ExplodeSprite, g.pictures.ExplodeMask, assets::kExplosionWidth * e.Frame, 0);
    }
}

} // namespace game
