#pragma once

#include "game/game.h"

namespace game {

// Starts a game, or starts it afresh, for the ship in ShipType, from any
// state: before the first game, running, paused or ended. Draws nothing; the
// first frame comes with the first tick.
void StartGame(Game& g);

// F3 and "&Pause": toggles the game timer while a game is in progress. With no
// game (none started yet, or the last one over) it does nothing, since ticks
// would run on a state that is no game.
void PauseCommand(Game& g);

} // namespace game
