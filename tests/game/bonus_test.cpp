/*
 * Follows a bonus from its random start through its fall to its effect when collected, and checks
 * the gate that decides how often one is offered. The tests steer chance by putting numbers into
 * random.script, which the game takes in order, so each script must match the order of the draws.
 * SpawnBonus, MoveBonus, CollectBonus and BonusGate all work on the shared game state, and the
 * tests read that state, the sounds played and the drawn picture. The fixture starts a Speeder,
 * whose maximum hull of 1500 and shields of 250 appear in the expected figures.
 */
#include "tests/game/gamefixture.h"

#include "game/bonus.h"
#include "game/drawing.h"

namespace {

using testing_support::Decode;
using testing_support::GameFixture;
using testing_support::Traced;

class BonusTest : public GameFixture {
protected:
    void SetUp() override { start(game::kSpeeder); }

    // The kind's number is aimed at the middle of its fifth of the range, clear of rounding at the
    // edges: kind 2 gives 2.5 / 5 = 0.5, and 0.5 * 5 cuts down to 2.
    void startBonus(std::int16_t kind)
    {
        // The 1-in-100 chance, the place (x = 0.5 * 377), then the kind.
        random.script = {0.995, 0.5, (kind + 0.5) / 5};
        game::SpawnBonus(game);
    }
};

TEST_F(BonusTest, StartsWithAOneInAHundredChance)
{
    // 0.989 falls just short of the chance, while the 0.995 in startBonus meets it.
    random.script = {0.989};
    game::SpawnBonus(game);
    EXPECT_FALSE(state.BonusActive);

    startBonus(game::BonusSkull);
    EXPECT_TRUE(state.BonusActive);
    // 0.5 * 377 is 188.5, cut down to 188.
    EXPECT_EQ(state.BonusX, 188);
    EXPECT_EQ(state.BonusY, -25);
    EXPECT_EQ(state.BonusKind, game::BonusSkull);
    EXPECT_EQ(random.reseeds, 1) << "re-seeded before the kind is drawn";
    EXPECT_EQ(Decode(game.screen.picBuf.pixel(188, 0)), (Traced {testing_support::kBonusStrip, 90, 25}));
}

TEST_F(BonusTest, AFallingBonusIsNeverReplaced)
{
    startBonus(game::BonusBomb);
    const int draws = random.draws;
    // These numbers would start a second bonus further right if they were drawn, so the unchanged
    // count and place both show that the call stopped early.
    random.script = {0.995, 0.9, 0.9};
    game::SpawnBonus(game);
    EXPECT_EQ(random.draws, draws) << "no number is even drawn";
    EXPECT_EQ(state.BonusX, 188);
    EXPECT_EQ(state.BonusKind, game::BonusBomb);
}

TEST_F(BonusTest, FallsTwoPixelsAndEndsInIts257thTick)
{
    startBonus(game::BonusHull);
    int moves = 0;
    // The bound of 1000 ends the loop, and fails the test, if a bonus never ends.
    while (state.BonusActive && moves < 1000) {
        game::MoveBonus(game);
        ++moves;
        if (moves == 1) {
            EXPECT_EQ(state.BonusY, -23);
        }
    }
    // From -25, 256 moves of 2 reach 487 with the bonus still falling; the 257th reaches 489 and
    // ends it.
    EXPECT_EQ(moves, 257);
    EXPECT_EQ(state.BonusY, 489);
    game::MoveBonus(game);
    EXPECT_EQ(state.BonusY, 489) << "an ended bonus stays where it is";
}

// The skull takes 1000 from the hull, which may go below zero, and empties the shields; the boost
// adds 200 to each. An unknown kind changes neither, yet the bonus still ends and the sound still
// plays.
TEST_F(BonusTest, EffectsOfEachKind)
{
    struct Case {
        std::int16_t kind;
        double hullBefore;
        double shieldsBefore;
        double hullAfter;
        double shieldsAfter;
    };
    const Case cases[] = {
        {game::BonusShields, 1500, 450, 1500, 250}, // back to the maximum, also from above it
        {game::BonusHull, 300, 10, 1500, 10},       // the shield icon restores the hull
        {game::BonusSkull, 800, 100, -200, 0},
        {game::BonusBoost, 1500, 250, 1700, 450},   // no cap
        {7, 123, 45, 123, 45},                      // no such kind: no effect
    };
    state.SoundOn = true;
    for (const Case& c : cases) {
        state.Player.Hull = c.hullBefore;
        state.Player.Shields = c.shieldsBefore;
        state.BonusActive = true;
        state.BonusKind = c.kind;
        // Cleared for each case, so that the comparison below sees one sound and not those of
        // earlier cases.
        sound.played.clear();
        game::CollectBonus(game);
        EXPECT_FALSE(state.BonusActive);
        EXPECT_EQ(state.Player.Hull, c.hullAfter) << c.kind;
        EXPECT_EQ(state.Player.Shields, c.shieldsAfter) << c.kind;
        EXPECT_EQ(sound.played, std::vector<std::filesystem::path> {folder.path() / "snds" / "intro.wav"});
    }
}

// Only three slots are active, but all five explode and score: 5 * 350 = 1750, with five explosion
// sounds after the pick-up sound.
TEST_F(BonusTest, BombExplodesEverySlotInOrder)
{
    state.SoundOn = true;
    for (int i = 0; i < 3; ++i) {
        state.Enemies[static_cast<std::size_t>(i)].Active = true;
        state.Enemies[static_cast<std::size_t>(i)].X = 10 * i;
    }
    state.Score = 50;
    state.BonusKind = game::BonusBomb;
    state.BonusActive = true;
    // Read before the bomb goes off, since the five explosions take the slots that follow this
    // index.
    const std::int16_t firstSlot = static_cast<std::int16_t>(state.ExplosionIndex + 1);
    game::CollectBonus(game);
    EXPECT_EQ(state.Score, 50 + 1750);
    const std::filesystem::path explode = folder.path() / "snds" / "explode.wav";
    EXPECT_EQ(sound.played, (std::vector<std::filesystem::path> {folder.path() / "snds" / "intro.wav", explode, explode,
                                explode, explode, explode}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(state.Enemies[static_cast<std::size_t>(i)].Active);
        EXPECT_EQ(state.Enemies[static_cast<std::size_t>(i)].Y, 5407);
        EXPECT_TRUE(state.Explosions[static_cast<std::size_t>(firstSlot + i)].Active);
    }
}

TEST_F(BonusTest, GateOffersABonusLessOftenAtHigherLevels)
{
    // The gate's draw r passes when r > 4 * level; SpawnBonus then draws its
    // own 1-in-100 chance.
    struct Case {
        std::int16_t level;
        double draw;
        bool offered;
    };
    // The draw counts in hundredths. At level 21 the limit is 84, so 0.84 fails and 0.85 passes;
    // at level 25 it is 100, which no draw can exceed.
    const Case cases[] = {{0, 0.0, false}, {0, 0.01, true}, {1, 0.04, false}, {1, 0.05, true},
        {21, 0.84, false}, {21, 0.85, true}, {25, 0.99, false}};
    for (const Case& c : cases) {
        // With a bonus still falling SpawnBonus draws nothing, which would look like a closed
        // gate.
        state.BonusActive = false;
        state.CurrentLevel = c.level;
        // Gate draw, then SpawnBonus's chance (0.5: no bonus).
        random.script = {c.draw, 0.5};
        game::BonusGate(game);
        // The second number is used up only if the gate let SpawnBonus run, so an empty script
        // means a bonus was offered.
        const bool offered = random.script.empty();
        EXPECT_EQ(offered, c.offered) << "level " << c.level << " draw " << c.draw;
        random.script.clear();
    }
}

} // namespace
