#include "game/enemies.h"

#include "game/drawing.h"
#include "game/speedsequence.h"

#include <cmath>

namespace game {

namespace {

constexpr std::int32_t kEnemyAnimationMs = 150;
constexpr std::int16_t kSlowest = 7;
constexpr std::int16_t kFastest = 10;

void DrawEnemy(Game& g, const Craft& enemy)
{
    // Frame f of the sheet starts at row 39 f; the third frame's window ends
    // 3 rows past the sheet, where the copy draws nothing.
    DrawSprite(g.screen.picBuf, enemy.X, enemy.Y, kEnemyWidth, kEnemyHeight, g.pictures.EnemySprite,
        g.pictures.EnemyMask, 0, assets::kEnemyFramePitch * enemy.Frame);
}

} // namespace

void SpawnEnemy(Game& g)
{
    GameState& s = g.state;
    Craft* slot = nullptr;
    for (int i = 0; i < kEnemiesInPlay && !slot; ++i) {
        if (!s.Enemies[static_cast<std::size_t>(i)].Active)
            slot = &s.Enemies[static_cast<std::size_t>(i)];
    }
    if (!slot)
        return;

    do {
        slot->X = static_cast<std::int32_t>(std::floor(g.services.random.next() * (kFieldWidth - kEnemyWidth)));
    } while (slot->X < 0);
    // Strength grows with the level; the product is wide enough for any
    // level a settings file can hold.
    slot->Hull = slot->Shields = static_cast<double>(std::int32_t {s.CurrentLevel} * 5);
    slot->Speed = NoRepeatRandom(s.Speeds, g.services.random, kSlowest, kFastest);
    slot->Active = true;
    slot->Y = kEnemyEntryY;
    slot->Frame = 1;
    DrawEnemy(g, *slot);
}

void MoveEnemies(Game& g)
{
    GameState& s = g.state;
    s.TimeNow[1] = g.services.clock.now();
    for (int i = 0; i < kEnemiesInPlay; ++i) {
        Craft& enemy = s.Enemies[static_cast<std::size_t>(i)];
        if (!enemy.Active)
            continue;
        enemy.Y += enemy.Speed;
        // One stamp for all enemies, renewed with a fresh reading: only the
        // lowest slot in play advances its frame in a call.
        if (platform::elapsedMs(s.TimeNow[1], s.LastAnim[1]) > kEnemyAnimationMs) {
            enemy.Frame = static_cast<std::int16_t>(enemy.Frame % 3 + 1);
            s.LastAnim[1] = g.services.clock.now();
        }
        if (enemy.Y >= kFieldHeight) {
            enemy.Active = false;
            s.Score -= kDeparturePenalty;
        }
        DrawEnemy(g, enemy);
    }
}

} // namespace game
