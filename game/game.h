#pragma once

// Everything the game's procedures work on: the shared state, the platform
// services, the pictures and the main window's drawing surfaces. The window
// owns one Game; tests build one with fakes.

#include "assets/pictures.h"
#include "game/gamestate.h"
#include "game/ships.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keystate.h"
#include "platform/random.h"
#include "platform/surface.h"
#include "platform/timer.h"

#include <filesystem>

namespace game {

// The play field's size: the back buffer's drawing area, the size of the star field.
inline constexpr int kFieldWidth = assets::kFieldWidth;
inline constexpr int kFieldHeight = assets::kFieldHeight;

struct Services {
    platform::Clock& clock;
    platform::KeyState& keys;
    platform::RandomSource& random;
    platform::Dialogs& dialogs;
    std::filesystem::path programFolder;
};

// The main window's drawing surfaces.
struct Screen {
    platform::Surface picBuf {kFieldWidth, kFieldHeight};   // back buffer, hidden
    platform::Surface picField {kFieldWidth, kFieldHeight}; // the visible play field
    // The ship icon of the heads-up display; StartGame moves and sizes it per ship.
    BoxPlace picShieldsPlace = kShips[kSpeeder].iconBox;
    platform::Surface picShields {picShieldsPlace.width, picShieldsPlace.height};
};

struct Game {
    GameState& state;
    Services services;
    platform::Timer& tmrGame; // the 20 ms game timer: one tick per event while it is on
    const assets::GamePictures& pictures;
    Screen screen;

    // Whether a game has been started in this run, and whether the game-over
    // step has run since the last start: the pause command needs a running game.
    bool GameStarted = false;
    bool GameOverDone = false;
};

// A game is running or paused: started and not yet over.
inline bool GameInProgress(const Game& g)
{
    return g.GameStarted && !g.GameOverDone;
}

} // namespace game
