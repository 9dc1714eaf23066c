#pragma once

// The heads-up display: the shield bands, the level rule and the refresh
// that the tick runs once per frame. The main window shows what it leaves in
// Game::hud; nothing else writes it.

#include "game/game.h"

#include <cstdint>

namespace game {

struct ShieldBand {
    std::uint32_t ring;
    std::uint32_t text;
};

// The band of a shield value, the same thresholds for every ship.
ShieldBand ShieldBandOf(double shields);

// The level for a score: one above the starting level once the score reaches
// a thousand per starting level. The product is formed wide enough for any
// starting level a hand-edited settings file can hold.
std::int16_t LevelFor(std::int16_t startLevel, std::int32_t score);

// Refreshes the heads-up values and CurrentLevel from the shared state.
void ShieldCheck(Game& g);

} // namespace game
