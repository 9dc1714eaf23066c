#pragma once

// Everything the game's procedures work on: the shared state, the platform
// services, the pictures and the main window's drawing surfaces. The window
// owns one Game; tests build one with fakes.

#include "assets/pictures.h"
#include "game/gamestate.h"
#include "game/scorekeeper.h"
#include "game/ships.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keystate.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/surface.h"
#include "platform/timer.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace game {

// The play field's size: the back buffer's drawing area, the size of the star field.
inline constexpr int kFieldWidth = assets::kFieldWidth;
inline constexpr int kFieldHeight = assets::kFieldHeight;

struct Services {
    platform::Clock& clock;
    platform::KeyState& keys;
    platform::RandomSource& random;
    platform::Dialogs& dialogs;
    platform::SoundPlayer& sound;
    std::filesystem::path programFolder; // holds the sound folder "snds"
};

// The main window's drawing surfaces.
struct Screen {
    platform::Surface picBuf {kFieldWidth, kFieldHeight};   // back buffer, hidden
    platform::Surface picField {kFieldWidth, kFieldHeight}; // the visible play field
    // The ship icon of the heads-up display; StartGame moves and sizes it per ship.
    BoxPlace picShieldsPlace = kShips[kSpeeder].iconBox;
    platform::Surface picShields {picShieldsPlace.width, picShieldsPlace.height};
    // The panel of shots left in the heads-up display.
    platform::Surface PicShots {111, 44};
};

// The heads-up display's values: the shield ring's colour, the percentage,
// the hull, the score and the level, worked out once per tick by ShieldCheck.
struct HeadsUp {
    // Colours are &HBBGGRR; green until the first refresh.
    std::uint32_t ringColour = 0x00FF00;        // ShpShield's outline
    std::uint32_t shieldsTextColour = 0x00FF00; // lblShields' text
    std::string lblShields;                     // the shield percentage
    std::string Label3;                         // hull / maximum hull
    std::string Label4;                         // score
    std::string lblLevel;                       // current level
};

// The game timer as the game switches it. The keyboard hears of every switch,
// so that only a press made while the ticks run can act, and everyone who
// starts the game again (a new game, the pause command, the options dialog,
// the cheat prompt) drops what was pressed meanwhile without knowing of it.
class GameTimer final : public platform::Timer {
public:
    GameTimer(platform::Timer& timer, platform::KeyState& keys)
        : m_timer(timer)
        , m_keys(keys)
    {
    }
    void setEnabled(bool on) override
    {
        m_timer.setEnabled(on);
        m_keys.setLatching(on);
    }
    bool isEnabled() const override { return m_timer.isEnabled(); }

private:
    platform::Timer& m_timer;
    platform::KeyState& m_keys;
};

struct Game {
    Game(GameState& state_, Services services_, platform::Timer& tmrGame_, const assets::GamePictures& pictures_)
        : state(state_)
        , services(std::move(services_))
        , tmrGame(tmrGame_, services.keys)
        , pictures(pictures_)
    {
    }

    GameState& state;
    Services services;
    GameTimer tmrGame; // the 20 ms game timer: one tick per event while it is on
    const assets::GamePictures& pictures;
    Screen screen;
    HeadsUp hud;
    // The top-ten table that a finished game goes to; none in some tests.
    ScoreKeeper* scores = nullptr;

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
