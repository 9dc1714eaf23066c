/*
 * Checks the rules behind the heads-up column: the ring and text colours for a shield value, the
 * level for a score, and the texts that ShieldCheck writes into game.hud. ShieldBandOf and
 * LevelFor are plain functions and are tested with tables of edge values. ShieldCheck reads the
 * ship, the score and the starting level from the state, so those tests set the state first and
 * then call it, or run a tick, which refreshes the column at its end.
 */
#include "tests/game/gamefixture.h"

#include "game/headsup.h"

namespace {

using testing_support::GameFixture;

TEST(ShieldBands, StrictThresholdsFromTheTop)
{
    struct Case {
        double shields;
        std::uint32_t ring;
        std::uint32_t text;
    };
    // A band begins just above its threshold: 475, 400, 300, 200, 100 and 1. So 476 is green and
    // 475 yellow. Colours are written blue, green, red, which makes 0x0000FF red and 0x0080FF
    // orange.
    const Case cases[] = {
        {1000, 0x00FF00, 0x00FF00}, {476, 0x00FF00, 0x00FF00}, {475, 0x00FFFF, 0x00FFFF},
        {401, 0x00FFFF, 0x00FFFF}, {400, 0x0080FF, 0x0080FF}, {301, 0x0080FF, 0x0080FF},
        {300, 0x0000FF, 0x0000FF}, {250, 0x0000FF, 0x0000FF}, {200, 0x000080, 0x000080},
        {101, 0x000080, 0x000080}, {100, 0x808080, 0x808080}, {1.5, 0x808080, 0x808080},
        // At 1 and below the ring is black, invisible on the black frame, and the text red.
        {1, 0x000000, 0x0000FF}, {0, 0x000000, 0x0000FF}, {-165, 0x000000, 0x0000FF},
    };
    for (const Case& c : cases) {
        const game::ShieldBand band = game::ShieldBandOf(c.shields);
        EXPECT_EQ(band.ring, c.ring) << c.shields;
        EXPECT_EQ(band.text, c.text) << c.shields;
    }
}

TEST(LevelRule, OneAboveTheStartOnceTheScoreReachesAThousandPerLevel)
{
    struct Case {
        std::int16_t start;
        std::int32_t score;
        std::int16_t level;
    };
    // The level is start + 1 once the score reaches start * 1000, and start before that; 5000
    // points from level 1 still give 2. Start 0 needs 0 points, so only a negative score keeps it
    // at 0. At 32767 there is no higher 16-bit level, and it stays.
    const Case cases[] = {
        {1, 999, 1}, {1, 1000, 2}, {1, 5000, 2}, {1, 975, 1}, {1, -25, 1},
        {0, 0, 1}, {0, 123456, 1}, {0, -25, 0},
        {20, 19999, 20}, {20, 20000, 21},
        // Levels only a hand-edited file can hold: no 16-bit overflow.
        {100, 99999, 100}, {100, 100000, 101}, {-40, -40000, -39}, {-40, -40001, -40},
        {32767, 2147483647, 32767},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::LevelFor(c.start, c.score), c.level) << c.start << " at " << c.score;
}

TEST_F(GameFixture, ShieldCheckWritesEveryValue)
{
    start(game::kDreadnaut);
    state.StartLevel = 1;
    game::ShieldCheck(game);
    EXPECT_EQ(game.hud.lblShields, "100%");
    EXPECT_EQ(game.hud.Label3, "5000/5000");
    EXPECT_EQ(game.hud.Label4, "0");
    EXPECT_EQ(game.hud.lblLevel, "1");
    EXPECT_EQ(game.hud.ringColour, 0x00FF00u);
}

TEST_F(GameFixture, ShieldTextsAtTheirEdges)
{
    struct Case {
        int ship;
        double shields;
        double hull;
        const char* percent;
        const char* hullText;
    };
    // The percentage is taken of the ship's full shields: 250, 500 or 1000. So 700 of 500 is 140%,
    // with no upper limit, and 367.5 gives 73.5%. Below 0 the text stays at 0%, while the hull
    // keeps its minus sign.
    const Case cases[] = {
        {game::kSpeeder, 250, 1500, "100%", "1500/1500"},
        {game::kExecutioner, 700, 2500, "140%", "2500/2500"},
        // Four rams and a helmet: 1000 - 4 * 265 + 200 = 140.
        {game::kDreadnaut, 1000 - 4 * 265 + 200, 5000, "14%", "5000/5000"},
        {game::kExecutioner, -30, 1900, "0%", "1900/2500"},
        {game::kSpeeder, 0, -500, "0%", "-500/1500"},
        {game::kExecutioner, 367.5, 2500, "73.5%", "2500/2500"},
    };
    for (const Case& c : cases) {
        start(c.ship);
        state.Player.Shields = c.shields;
        state.Player.Hull = c.hull;
        game::ShieldCheck(game);
        EXPECT_EQ(game.hud.lblShields, c.percent) << c.shields;
        EXPECT_EQ(game.hud.Label3, c.hullText);
    }
}

TEST_F(GameFixture, SpeederStartsRed)
{
    start(game::kSpeeder);
    game::ShieldCheck(game);
    // The colour goes by the shield value and not by the percentage: a full Speeder has 250, which
    // falls in the red band from above 200 to 300.
    EXPECT_EQ(game.hud.ringColour, 0x0000FFu);
    EXPECT_EQ(game.hud.shieldsTextColour, 0x0000FFu);
}

TEST_F(GameFixture, NegativeScoreKeepsItsSign)
{
    start(game::kSpeeder);
    state.Score = -25;
    game::ShieldCheck(game);
    EXPECT_EQ(game.hud.Label4, "-25");
    EXPECT_EQ(game.hud.lblLevel, "0");
}

TEST_F(GameFixture, NoGameYetShowsZeroPercent)
{
    // Called without start, so the text must come out right from the state's initial values too.
    game::ShieldCheck(game);
    EXPECT_EQ(game.hud.lblShields, "0%");
}

TEST_F(GameFixture, LevelIsTheStartingLevelUntilTheEndOfTheFirstTick)
{
    state.StartLevel = 5;
    start(game::kExecutioner);
    EXPECT_EQ(state.CurrentLevel, 0) << "the first game of a run";
    runTicks(1);
    EXPECT_EQ(state.CurrentLevel, 5);
    EXPECT_EQ(game.hud.lblLevel, "5");
    // 5000 is 5 * 1000, just enough for level 6 at the end of the next tick.
    state.Score = 5000;
    runTicks(1);
    EXPECT_EQ(state.CurrentLevel, 6);
    start(game::kExecutioner);
    EXPECT_EQ(state.CurrentLevel, 6) << "a new game keeps the last game's level until its first refresh";
}

} // namespace
