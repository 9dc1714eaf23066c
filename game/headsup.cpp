#include "game/headsup.h"

#include "platform/numbers.h"

#include <limits>

namespace game {

ShieldBand ShieldBandOf(double shields)
{
    // From the top, strict comparisons; the first band that matches wins.
    if (shields > 475)
        return {0x00FF00, 0x00FF00}; // green
    if (shields > 400)
        return {0x00FFFF, 0x00FFFF}; // yellow
    if (shields > 300)
        return {0x0080FF, 0x0080FF}; // orange
    if (shields > 200)
        return {0x0000FF, 0x0000FF}; // red
    if (shields > 100)
        return {0x000080, 0x000080}; // dark red
    if (shields > 1)
        return {0x808080, 0x808080}; // grey
    // The ring turns black, invisible on the black frame; the text stays red.
    return {0x000000, 0x0000FF};
}

std::int16_t LevelFor(std::int16_t startLevel, std::int32_t score)
{
    const std::int64_t threshold = std::int64_t {startLevel} * 1000;
    if (score >= threshold && startLevel < std::numeric_limits<std::int16_t>::max())
        return static_cast<std::int16_t>(startLevel + 1);
    return startLevel;
}

void ShieldCheck(Game& g)
{
    GameState& s = g.state;
    HeadsUp& hud = g.hud;

    const ShieldBand band = ShieldBandOf(s.Player.Shields);
    hud.ringColour = band.ring;
    hud.shieldsTextColour = band.text;

    // No game has set a maximum before the first start; show 0 rather than
    // divide by it.
    double percent = s.Player.MaxShields != 0 ? s.Player.Shields / s.Player.MaxShields * 100 : 0;
    if (percent < 0)
        percent = 0;

    s.CurrentLevel = s.StartLevel;
    hud.lblShields = platform::FormatNumber(percent) + "%";
    hud.Label3 = platform::FormatNumber(s.Player.Hull) + "/" + platform::FormatNumber(s.Player.MaxHull);
    hud.Label4 = std::to_string(s.Score);
    s.CurrentLevel = LevelFor(s.CurrentLevel, s.Score);
    hud.lblLevel = std::to_string(s.CurrentLevel);
}

} // namespace game
