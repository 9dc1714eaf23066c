#pragma once

// The ship table, indexed by ShipType. StartGame copies a row into the game
// state; the ship dialog shows the same figures.

#include <array>
#include <cstdint>

namespace game {

struct BoxPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const BoxPlace&) const = default;
};

struct ShipSpec {
    const char* name;
    std::int16_t width;        // frame of the ship sheet, pixels
    std::int16_t height;
    std::int16_t shotCapacity;
    std::int16_t speed;        // pixels per tick and arrow key
    double hull;
    double shields;
    BoxPlace iconBox;          // picShields within the "Shields" frame, so the icon sits in the ring
};

inline constexpr std::array<ShipSpec, 3> kShips {{
    {"Executioner", 54, 59, 20, 10, 2500, 500, {42, 70, 64, 61}},
    {"Dreadnaut", 102, 64, 40, 3, 5000, 1000, {18, 66, 102, 64}},
    {"Speeder", 37, 30, 10, 12, 1500, 250, {50, 86, 37, 30}},
}};

inline constexpr int kExecutioner = 0;
inline constexpr int kDreadnaut = 1;
inline constexpr int kSpeeder = 2;

} // namespace game
