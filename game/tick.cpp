#include "game/tick.h"

#include "game/bonus.h"
#include "game/collisions.h"
#include "game/drawing.h"
#include "game/enemies.h"
#include "game/explosions.h"
#include "game/headsup.h"
#include "game/shots.h"
#include "game/sound.h"

#include <cmath>

namespace game {

namespace {

constexpr std::int32_t kAnimationPeriodMs = 200;
constexpr std::int32_t kFiringGapMs = 100;
constexpr int kBonusChancePerLevel = 4;

void AnimateShip(Game& g)
{
    GameState& s = g.state;
    if (platform::elapsedMs(s.TimeNow[0], s.LastAnim[0]) > kAnimationPeriodMs) {
        s.ShipFrame = static_cast<std::int16_t>(s.ShipFrame % 3 + 1);
        s.LastAnim[0] = g.services.clock.now();
    }
}

// The key phase: the arrow keys move the ship within its limits, Page Up
// opens the cheat prompt, Space may fire.
void ReadKeys(Game& g)
{
    using platform::Key;
    GameState& s = g.state;
    auto& keys = g.services.keys;
    const std::size_t type = static_cast<std::size_t>(s.ShipType);
    const int width = s.ShipWidth[type];
    const int height = s.ShipHeight[type];
    const int step = s.ShipSpeed;
    // The limits are the back buffer's size, read as floating point, so the
    // comparisons below mix whole and floating-point values on purpose.
    const double fieldWidth = kFieldWidth;
    const double fieldHeight = kFieldHeight;

    // Each key acts on the position that the keys before it left.
    if (keys.pressed(Key::Left) && s.Player.X - step >= 0)
        s.Player.X -= step;
    if (keys.pressed(Key::Right) && fieldWidth >= width + s.Player.X + step)
        s.Player.X += step;
    // The ship rises while its top edge is lower than three of its heights
    // above the bottom; the line is worked out in single precision.
    if (keys.pressed(Key::Up) && static_cast<float>(fieldHeight - 3 * height) < static_cast<float>(s.Player.Y))
        s.Player.Y -= step;
    if (keys.pressed(Key::Down) && fieldHeight > height + s.Player.Y + step)
        s.Player.Y += step;
    if (keys.pressed(Key::PageUp)) {
        // No tick runs while the prompt is up, and what is typed into it,
        // Page Up and blanks included, is no game key once the timer is on
        // again. Whatever the player types changes nothing.
        const bool running = g.tmrGame.isEnabled();
        g.tmrGame.setEnabled(false);
        g.services.dialogs.prompt("What cheat do you wish to use?", "Cheater!!!");
        if (running)
            g.tmrGame.setEnabled(true);
    }
    if (keys.pressed(Key::Space) && platform::elapsedMs(s.TimeNow[0], s.LastShot) > kFiringGapMs
        && s.ShotsFired < s.ShotCapacity) {
        s.LastShot = g.services.clock.now();
        FireShot(g);
        PlayWav(g, "fire.wav");
    }
}

} // namespace

void BonusGate(Game& g)
{
    auto& random = g.services.random;
    random.reseedFromTimeOfDay();
    const double draw = std::floor(random.next() * 100);
    if (draw > static_cast<double>(g.state.CurrentLevel) * kBonusChancePerLevel)
        SpawnBonus(g);
}

void Tick(Game& g)
{
    GameState& s = g.state;
    s.TimeNow[0] = g.services.clock.now();
    AnimateShip(g);
    ReadKeys(g);
    // The order of the drawing steps is the order of the layers in the frame.
    ScrollBackground(g);
    DrawShip(g);
    BonusGate(g);
    MoveBonus(g);
    MoveEnemies(g);
    SpawnEnemy(g);
    MoveShots(g);
    // A game that ends in here still finishes its tick: the explosion at the
    // ship shows its first frame and the display is refreshed.
    CheckCollisions(g);
    DrawExplosions(g);
    FlipBuffer(g);
    ShieldCheck(g);
    DrawShotReserve(g);
}

} // namespace game
