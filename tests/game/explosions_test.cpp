/*
 * Follows explosions from their start to the tick that frees their slot. StartExplosion puts a
 * position into the next slot of state.Explosions, and DrawExplosions advances and paints the
 * running ones, one frame a call. ExplodeEnemy builds on this: it adds the score, starts the
 * explosion and takes the enemy out of play. Slots and ExplosionIndex live in the game state and
 * outlast a new game.
 */
#include "tests/game/gamefixture.h"

#include "game/drawing.h"
#include "game/explosions.h"

namespace {

using testing_support::Decode;
using testing_support::GameFixture;
using testing_support::Traced;

TEST_F(GameFixture, ExplosionsTakeSlotsOneToTenInTurn)
{
    std::vector<int> slots;
    // Twelve starts go round the ten slots and two further. The last two take over slots 1 and 2
    // although nothing has freed them.
    for (int i = 0; i < 12; ++i) {
        game::StartExplosion(game, i, 2 * i);
        slots.push_back(state.ExplosionIndex);
        const game::Explosion& e = state.Explosions[static_cast<std::size_t>(state.ExplosionIndex)];
        EXPECT_EQ(e.X, i);
        EXPECT_EQ(e.Y, 2 * i);
        EXPECT_EQ(e.Frame, 0);
        EXPECT_TRUE(e.Active);
    }
    EXPECT_EQ(slots, (std::vector<int> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));
    EXPECT_FALSE(state.Explosions[0].Active) << "slot 0 is never used";
}

TEST_F(GameFixture, ExplosionShowsSixFramesOnePerTick)
{
    game::StartExplosion(game, 100, 150);
    const auto& buffer = game.screen.picBuf;
    for (int frame = 1; frame <= 6; ++frame) {
        game::ScrollBackground(game);
        // The counter goes up before the drawing, so the first call shows cell 1 of the strip, 51
        // pixels in, and blank cell 0 stays unseen.
        game::DrawExplosions(game);
        EXPECT_EQ(Decode(buffer.pixel(100, 150)), (Traced {testing_support::kExplosionStrip, 51 * frame, 0}));
        EXPECT_EQ(Decode(buffer.pixel(150, 202)), (Traced {testing_support::kExplosionStrip, 51 * frame + 50, 52}));
        EXPECT_NE(Decode(buffer.pixel(151, 150)).sheet, testing_support::kExplosionStrip);
    }
    // The seventh call takes the counter to 7, which frees the slot without drawing.
    game::ScrollBackground(game);
    game::DrawExplosions(game);
    EXPECT_FALSE(state.Explosions[1].Active);
    EXPECT_EQ(state.Explosions[1].Frame, 7);
    EXPECT_EQ(Decode(buffer.pixel(100, 150)).sheet, testing_support::kStars) << "frame 7 is never drawn";
    game::DrawExplosions(game);
    EXPECT_EQ(state.Explosions[1].Frame, 7) << "a slot that does not run keeps its counter";
}

TEST_F(GameFixture, ExplodeEnemyScoresParksAndSounds)
{
    start(game::kExecutioner);
    state.SoundOn = true;
    state.Score = 100;
    for (bool active : {true, false}) {
        game::Craft& enemy = state.Enemies[3];
        enemy.Active = active;
        // Set again in each round, because the first one has parked the enemy at Y 5407.
        enemy.X = 40;
        enemy.Y = -10;
        sound.played.clear();
        game::ExplodeEnemy(game, 3);
        EXPECT_FALSE(enemy.Active);
        EXPECT_EQ(enemy.Y, 5407);
        EXPECT_EQ(sound.played, std::vector<std::filesystem::path> {folder.path() / "snds" / "explode.wav"});
        const game::Explosion& e = state.Explosions[static_cast<std::size_t>(state.ExplosionIndex)];
        EXPECT_EQ(e.X, 40);
        EXPECT_EQ(e.Y, -10) << "it explodes where it was, even above the field";
    }
    EXPECT_EQ(state.Score, 800) << "350 also for a free slot";
}

TEST_F(GameFixture, NoSoundCallWhileSoundIsOff)
{
    start(game::kExecutioner);
    state.SoundOn = false;
    game::ExplodeEnemy(game, 0);
    game::StartExplosion(game, 0, 0);
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(GameFixture, ExplosionsKeepRunningIntoTheNextGame)
{
    start(game::kExecutioner);
    game::StartExplosion(game, 10, 10);
    runTicks(2);
    start(game::kSpeeder);
    EXPECT_TRUE(state.Explosions[1].Active);
    EXPECT_EQ(state.Explosions[1].Frame, 2);
    // Two frames ran in the first game. Five more ticks show frames 3 to 6 and then reach 7, which
    // ends the explosion.
    runTicks(5);
    EXPECT_FALSE(state.Explosions[1].Active);
}

} // namespace
