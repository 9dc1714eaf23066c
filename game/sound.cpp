/*
 * Plays effects through the sound service, gated by the shared SoundOn flag.
 */
#include "game/sound.h"

namespace game {

void PlayWav(Game& g, std::string_view name)
{
    if (!g.state.SoundOn)
        return;
    g.services.sound.play(g.services.programFolder / "snds" / name);
}

void SetSoundOn(Game& g, bool on)
{
    g.state.SoundOn = on;
    // The flag only blocks later calls; a sound already playing needs silence().
    if (!on)
        g.services.sound.silence();
}

} // namespace game
