#include "game/collisions.h"

#include "game/bonus.h"
#include "game/enemies.h"
#include "game/explosions.h"
#include "game/gameover.h"

namespace game {

namespace {

constexpr double kRamShieldDamage = 265;
constexpr double kRamHullDamage = 600;
constexpr double kShotShieldDamage = 120;
constexpr double kShotHullDamage = 75;

Box PlayerBox(const GameState& s)
{
    return {s.Player.X, s.Player.Y, s.ShipWidth[static_cast<std::size_t>(s.ShipType)], kPlayerBoxHeight};
}

Box EnemyBox(const Craft& enemy)
{
    return {enemy.X, enemy.Y, kEnemyWidth, kEnemyHeight};
}

// A hit takes its whole amount from the shields while they are above 0, even
// when that leaves them below 0; nothing carries over to the hull.
void TakeHit(Craft& craft, double shieldDamage, double hullDamage)
{
    if (craft.Shields > 0)
        craft.Shields -= shieldDamage;
    else
        craft.Hull -= hullDamage;
}

void PlayerEnemyPass(Game& g)
{
    GameState& s = g.state;
    for (int i = 0; i < kEnemiesInPlay; ++i) {
        const Craft& enemy = s.Enemies[static_cast<std::size_t>(i)];
        if (!Overlap(PlayerBox(s), EnemyBox(enemy)) || !enemy.Active)
            continue;
        ExplodeEnemy(g, i);
        TakeHit(s.Player, kRamShieldDamage, kRamHullDamage);
        // The pass goes on after a game over: a further enemy in the ship
        // still explodes and does its damage.
        if (s.Player.Hull <= 0)
            GameOver(g);
    }
}

void ShotEnemyPass(Game& g)
{
    GameState& s = g.state;
    const int fired = s.ShotsFired;
    for (int i = 1; i <= fired; ++i) {
        Shot& shot = s.Shots[static_cast<std::size_t>(i)];
        for (int e = 0; e < kEnemiesInPlay; ++e) {
            // The shot is a point, its top-left corner, strictly inside the
            // box; an idle slot is tested like one in play.
            Craft& enemy = s.Enemies[static_cast<std::size_t>(e)];
            if (!(enemy.X < shot.X && shot.X < enemy.X + kEnemyWidth && enemy.Y < shot.Y
                    && shot.Y < enemy.Y + kEnemyHeight && shot.Active))
                continue;
            shot.Active = false;
            TakeHit(enemy, kShotShieldDamage, kShotHullDamage);
            if (enemy.Hull <= 0)
                ExplodeEnemy(g, e);
        }
    }
}

void BonusPass(Game& g)
{
    const GameState& s = g.state;
    if (Overlap(PlayerBox(s), {s.BonusX, s.BonusY, kBonusSize, kBonusSize}) && s.BonusActive)
        CollectBonus(g);
}

void EnemyEnemyPass(Game& g)
{
    GameState& s = g.state;
    for (int j = 0; j < kEnemiesInPlay; ++j) {
        for (int n = 0; n < kEnemiesInPlay; ++n) {
            if (n == j)
                continue;
            // An exploded enemy lies far below the field and meets nothing
            // there, so a crash explodes the pair once.
            const Craft& first = s.Enemies[static_cast<std::size_t>(j)];
            const Craft& second = s.Enemies[static_cast<std::size_t>(n)];
            if (!Overlap(EnemyBox(first), EnemyBox(second)) || !second.Active)
                continue;
            ExplodeEnemy(g, j);
            ExplodeEnemy(g, n);
        }
    }
}

} // namespace

void CheckCollisions(Game& g)
{
    // Both settings are read at every tick, so a change acts at once.
    if (g.state.PlayerCollisions)
        PlayerEnemyPass(g);
    ShotEnemyPass(g);
    BonusPass(g);
    if (g.state.EnemyCollisions)
        EnemyEnemyPass(g);
}

} // namespace game
