#pragma once

// Every picture the game draws with, made by our own code at start-up. Each
// sprite comes with a mask of the same size derived by one rule (MaskFor), so
// the two can never disagree.

#include "platform/surface.h"

#include <array>

namespace assets {

// Frame grids of the sheets: the only place where each is given.
inline constexpr int kFieldWidth = 407;
inline constexpr int kFieldHeight = 488;
inline constexpr std::array<int, 3> kShipFrameWidth {54, 102, 37};  // by ship type
inline constexpr std::array<int, 3> kShipFrameHeight {59, 64, 30};
inline constexpr int kShipFrames = 4;                                // frame 0 is blank
inline constexpr int kEnemyWidth = 62;
inline constexpr int kEnemyHeight = 38;
inline constexpr int kEnemySheetHeight = 152;
inline constexpr int kEnemyFramePitch = 39;                          // frame f at y = 39 * f
inline constexpr int kExplosionWidth = 51;
inline constexpr int kExplosionHeight = 53;
inline constexpr int kExplosionStripWidth = 398;                     // frame f at x = 51 * f
inline constexpr int kBonusSize = 30;
inline constexpr int kBonusKinds = 5;
inline constexpr int kShotSize = 10;

// A mask is pure black wherever its sprite is not pure black and pure white
// everywhere else: AND with the mask cuts the figure's hole, OR with the sprite fills it.
platform::Surface MaskFor(const platform::Surface& sprite);

struct GamePictures {
    platform::Surface picBack;                       // the star field, 407 by 488, no mask
    std::array<platform::Surface, 3> picSprite;      // ship sheets by ship type
    std::array<platform::Surface, 3> picMask;
    platform::Surface EnemySprite, EnemyMask;        // 62 by 152
    platform::Surface ExplodeSprite, ExplodeMask;    // 398 by 53
    platform::Surface shieldSprite, shieldMask;      // the bonus strip, 150 by 30
    platform::Surface ShotSprite, ShotMask;          // 10 by 10
};

// Draws every game picture. Deterministic: the same pictures on every run.
GamePictures DrawGamePictures();

} // namespace assets
