#include "game/startgame.h"

namespace game {

namespace {

// The ship starts 180 pixels above the play field's bottom, counted from the
// field's top edge in layout units (15 to a pixel) as the window lays it out,
// which always comes to 413.
constexpr int kFieldTopLayoutUnits = 7 * 15;
constexpr std::int32_t kShipStartY = kFieldTopLayoutUnits + kFieldHeight - 180;
static_assert(kShipStartY == 413);

} // namespace

void StartGame(Game& g)
{
    GameState& s = g.state;
    auto& clock = g.services.clock;
    const ShipSpec& ship = kShips[static_cast<std::size_t>(s.ShipType)];

    g.tmrGame.setEnabled(true);
    for (std::size_t i = 0; i < kShips.size(); ++i) {
        s.ShipWidth[i] = kShips[i].width;
        s.ShipHeight[i] = kShips[i].height;
    }
    s.Player.Y = kShipStartY;
    s.Player.X = (kFieldWidth - s.ShipWidth[static_cast<std::size_t>(s.ShipType)]) / 2;
    s.ShipFrame = 1;
    s.ShotsFired = 0;
    s.LastAnim[0] = clock.now();
    s.LastShot = clock.now();
    s.BackY1 = 0;

    s.ShotCapacity = ship.shotCapacity;
    s.ShipSpeed = ship.speed;
    s.Player.Hull = s.Player.MaxHull = ship.hull;
    s.Player.Shields = s.Player.MaxShields = ship.shields;
    // Moving and sizing the box gives it a fresh black background.
    g.screen.picShieldsPlace = ship.iconBox;
    g.screen.picShields = platform::Surface(ship.iconBox.width, ship.iconBox.height);

    s.BackY2 = -kFieldHeight;
    s.Score = 0;
    s.BonusActive = false;
    s.LastAnim[1] = clock.now();
    for (int i = 0; i < kEnemiesInPlay; ++i)
        s.Enemies[static_cast<std::size_t>(i)].Active = false;
    s.Paused = false;

    g.GameStarted = true;
    g.GameOverDone = false;
}

void PauseCommand(Game& g)
{
    if (!GameInProgress(g))
        return;
    GameState& s = g.state;
    s.Paused = !s.Paused;
    g.tmrGame.setEnabled(!s.Paused);
}

} // namespace game
