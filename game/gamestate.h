#pragma once

// The game's shared state: one set of plain variables for the whole program,
// owned by the program and handed to whoever reads or writes it. Everything
// starts at zero (flags false, texts empty) and keeps its value until a
// procedure writes it. Whole numbers are 16-bit unless said otherwise; hull and
// shield values are doubles.

#include <array>
#include <cstdint>
#include <string>

namespace game {

// One ship, the player's or an enemy's.
struct Craft {
    std::int32_t X = 0;        // left edge in the back buffer
    std::int32_t Y = 0;        // top edge
    double Hull = 0;
    double Shields = 0;
    double MaxShields = 0;     // the player's only
    double MaxHull = 0;        // the player's only
    std::int32_t Speed = 0;    // an enemy's descent per tick
    bool Active = false;       // the enemy slot is in use
    std::int16_t Frame = 0;    // an enemy's animation frame, 1 to 3
};

struct Shot {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool Active = false;
};

struct Explosion {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int16_t Frame = 0;    // 0 at the start; 1 to 6 are drawn
    bool Active = false;
};

struct HighScoreEntry {
    std::string Name;
    std::int32_t Score = 0;
    std::int16_t Level = 0;
};

// The enemy speed sequence's generator (NoRepeatRandom), kept for the whole
// run so the sequence goes on from game to game.
struct SpeedSequence {
    std::int32_t RangeSize = 0; // High - Low + 1 of the last set-up; 0 before the first call
    std::int32_t Multiplier = 0;
    std::int32_t Increment = 0;
    std::int32_t Current = 0;   // the position, 0 to RangeSize - 1
};

inline constexpr int kEnemySlots = 9;      // the game plays slots 0 to 4
inline constexpr int kEnemiesInPlay = 5;
inline constexpr int kShotSlots = 41;      // a magazine uses slots 1 to ShotCapacity
inline constexpr int kExplosionSlots = 11; // explosions run in slots 1 to 10

struct GameState {
    // The player's ship.
    std::int16_t ShipFrame = 0;            // column of the ship sheet shown, 1 to 3
    Craft Player;
    std::int16_t ShipType = 0;             // 0 Executioner, 1 Dreadnaut, 2 Speeder
    std::array<std::int16_t, 3> ShipWidth {};
    std::array<std::int16_t, 3> ShipHeight {};
    std::int16_t ShotCapacity = 0;
    std::int16_t ShipSpeed = 0;

    // Clock readings (32-bit).
    std::array<std::int32_t, 2> TimeNow {};  // 0: start of this tick; 1: when the enemies last moved
    std::array<std::int32_t, 2> LastAnim {}; // 0: last ShipFrame change; 1: last enemy frame change
    std::int32_t LastShot = 0;

    std::array<Craft, kEnemySlots> Enemies {};
    SpeedSequence Speeds;

    std::int16_t ShotsFired = 0;           // shots taken from the magazine since the last reload
    std::array<Shot, kShotSlots> Shots {};

    std::int16_t BackY1 = 0;               // top edges of the two star-field copies
    std::int16_t BackY2 = 0;

    std::array<Explosion, kExplosionSlots> Explosions {};
    std::int16_t ExplosionIndex = 0;       // slot of the explosion started last

    std::int32_t Score = 0;
    std::int16_t CurrentLevel = 0;

    std::int16_t BonusX = 0;
    std::int16_t BonusY = 0;
    bool BonusActive = false;
    std::int16_t BonusKind = 0;

    bool Paused = false;                   // the stopped game timer means a pause

    // The four settings, kept in the settings file.
    bool SoundOn = false;
    bool EnemyCollisions = false;
    bool PlayerCollisions = false;
    std::int16_t StartLevel = 0;

    // The top-ten table, best first.
    std::array<HighScoreEntry, 10> HighScores {};
};

} // namespace game
