#pragma once

#include "game/game.h"

namespace game {

// Ends the game when a ramming has left the hull at zero or below: the ship
// explodes, the final score is shown, the timer stops and the score goes to
// the top-ten table, whose window then opens. It runs at most once per game;
// until the next StartGame a further call does nothing.
void GameOver(Game& g);

// The message of the game-over box.
std::string GameOverMessage(std::int32_t score);

} // namespace game
