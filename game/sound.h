#pragma once

// The game's sound effects, played from the folder "snds" in the program's folder.

#include "game/game.h"

#include <string_view>

namespace game {

// Starts the named WAV file and returns at once, only while sound is on; the
// setting is read at every call, so a change takes effect with the next sound.
void PlayWav(Game& g, std::string_view name);

// Stores the sound setting. Turned off, no sound can be heard any more: the
// sound service lets the audio device go until sound is on and plays again.
void SetSoundOn(Game& g, bool on);

} // namespace game
