/*
 * Runs the one bonus that can fall at a time, with its state kept in GameState. A random roll
 * starts it above the field, each move lowers and draws it, and a pickup applies its kind.
 * BonusActive ties the steps together: while it is set no new bonus can start, and leaving the
 * field or being collected clears it.
 */
#include "game/bonus.h"

#include "game/drawing.h"
#include "game/explosions.h"
#include "game/sound.h"

#include <cmath>

namespace game {

namespace {

constexpr std::int16_t kBonusEntryY = -25;
constexpr std::int16_t kBonusStep = 2;

// The bonus always starts wholly within the field's width.
static_assert(kFieldWidth > kBonusSize);

void DrawBonus(Game& g)
{
    const GameState& s = g.state;
    DrawSprite(g.screen.picBuf, s.BonusX, s.BonusY, kBonusSize, kBonusSize, g.pictures.shieldSprite,
        g.pictures.shieldMask, kBonusSize * s.BonusKind, 0);
}

} // namespace

void SpawnBonus(Game& g)
{
    GameState& s = g.state;
    auto& random = g.services.random;
    if (s.BonusActive)
        return;
    // Only draws of 0.99 and up go on: 0.985 gives 98 and stops here, 0.993 gives 99.
    if (std::floor(100 * random.next()) < 99)
        return;
    s.BonusX = static_cast<std::int16_t>(std::floor(random.next() * (kFieldWidth - kBonusSize)));
    s.BonusY = kBonusEntryY;
    s.BonusActive = true;
    random.reseedFromTimeOfDay();
    // A draw of 0.7 gives floor(3.5) = 3, the skull.
    s.BonusKind = static_cast<std::int16_t>(std::floor(5 * random.next()));
    DrawBonus(g);
}

void MoveBonus(Game& g)
{
    GameState& s = g.state;
    if (!s.BonusActive)
        return;
    s.BonusY = static_cast<std::int16_t>(s.BonusY + kBonusStep);
    // Drawn also in the tick in which it ends, below the last row.
    DrawBonus(g);
    if (s.BonusY > kFieldHeight)
        s.BonusActive = false;
}

void CollectBonus(Game& g)
{
    GameState& s = g.state;
    Craft& player = s.Player;
    s.BonusActive = false;
    PlayWav(g, "intro.wav");
    switch (s.BonusKind) {
    case BonusBomb:
        // Idle slots explode and score too, so a bomb adds 5 * 350 = 1750 points however many
        // enemies are in play.
        for (int i = 0; i < kEnemiesInPlay; ++i)
            ExplodeEnemy(g, i);
        break;
    case BonusShields:
        player.Shields = player.MaxShields;
        break;
    case BonusHull:
        player.Hull = player.MaxHull;
        break;
    case BonusSkull:
        player.Hull -= 1000;
        player.Shields = 0;
        break;
    case BonusBoost:
        player.Hull += 200;
        player.Shields += 200;
        break;
    default:
        break;
    }
}

} // namespace game
