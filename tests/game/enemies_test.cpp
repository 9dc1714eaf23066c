/*
 * Checks how enemies enter, move, animate, leave and are painted. SpawnEnemy fills a free slot of
 * state.Enemies and MoveEnemies then shifts, animates and draws the slots in play; a full tick
 * does both. Tests that need one effect alone set up the slots by hand with speed 0 and call
 * MoveEnemies directly, so that no new enemy enters. Time comes from the fake clock and chance
 * from the fake random source, which makes frames, speeds and positions exact.
 */
#include "tests/game/gamefixture.h"

#include "game/drawing.h"
#include "game/enemies.h"

namespace {

using testing_support::Decode;
using testing_support::GameFixture;
using testing_support::Traced;

TEST_F(GameFixture, EnemiesEnterOnePerTickInSlotsZeroToFour)
{
    start(game::kExecutioner);
    // After tick n, slots 0 to n - 1 are taken. The sixth tick finds all five in use and must add
    // nothing, which the loop over slots 5 to 8 confirms.
    for (int tick = 1; tick <= 6; ++tick) {
        runTicks(1);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(state.Enemies[static_cast<std::size_t>(i)].Active, i < tick) << "tick " << tick << " slot " << i;
    }
    for (int i = 5; i < 9; ++i)
        EXPECT_FALSE(state.Enemies[static_cast<std::size_t>(i)].Active);
}

TEST_F(GameFixture, NewEnemyEntersAtTheTopWithinTheFieldsWidth)
{
    start(game::kExecutioner);
    // A value just under 1 gives the largest X, 344. The enemy is 62 pixels wide, so its last
    // column is 405, still inside the 407-pixel field.
    random.script = {0.9999999};
    game::SpawnEnemy(game);
    const game::Craft& enemy = state.Enemies[0];
    EXPECT_EQ(enemy.X, 344);
    EXPECT_EQ(enemy.Y, -25);
    EXPECT_EQ(enemy.Frame, 1);
    // Its lowest 13 rows show, from frame 1 of the sheet (rows 39 to 76).
    EXPECT_EQ(Decode(game.screen.picBuf.pixel(344, 0)), (Traced {testing_support::kEnemySheet, 0, 39 + 25}));
    // SpawnEnemy has painted the enemy itself. At y -25, row 12 of the buffer is row 37 of the
    // frame, its last, which is sheet row 39 + 37 = 76.
    EXPECT_EQ(Decode(game.screen.picBuf.pixel(405, 12)), (Traced {testing_support::kEnemySheet, 61, 76}));
    EXPECT_NE(Decode(game.screen.picBuf.pixel(344, 13)).sheet, testing_support::kEnemySheet);
}

TEST_F(GameFixture, EnemyStrengthFollowsTheLevel)
{
    start(game::kExecutioner);
    // Strength is 5 times the level with no limit at either end: level -3 gives -15, and 7000
    // gives 35000, more than 16 bits with a sign can hold.
    for (const auto& [level, strength] : {std::pair {0, 0.0}, {1, 5.0}, {21, 105.0}, {-3, -15.0}, {7000, 35000.0}}) {
        // Frees the slot, so that the next enemy lands in slot 0 again.
        state.Enemies[0].Active = false;
        state.CurrentLevel = static_cast<std::int16_t>(level);
        game::SpawnEnemy(game);
        EXPECT_EQ(state.Enemies[0].Hull, strength) << level;
        EXPECT_EQ(state.Enemies[0].Shields, strength) << level;
    }
}

TEST_F(GameFixture, FirstEnemyOfTheRunHasNoStrength)
{
    state.StartLevel = 4;
    start(game::kSpeeder);
    // CurrentLevel is still 0 when the first enemy enters, and takes the starting level at the end
    // of that tick. The second enemy therefore gets 4 * 5 = 20.
    runTicks(1);
    EXPECT_EQ(state.Enemies[0].Hull, 0);
    runTicks(1);
    EXPECT_EQ(state.Enemies[1].Hull, 20);
}

TEST_F(GameFixture, EnemyLeavesAtItsMoveThroughTheBottomAndCosts25)
{
    start(game::kExecutioner);
    // An enemy leaves once its Y reaches 488. From -25 at speed 8, 64 moves bring it to 487, still
    // in play, and the 65th to 495; at speed 9, the 57th lands on 488 exactly.
    for (const auto& [speed, moves] : {std::pair {7, 74}, {8, 65}, {9, 57}, {10, 52}}) {
        state.Score = 10;
        game::Craft& enemy = state.Enemies[0];
        enemy = game::Craft {};
        enemy.Active = true;
        enemy.Y = -25;
        enemy.Speed = speed;
        enemy.Frame = 1;
        int count = 0;
        // The limit of 100 ends the loop even if the enemy does not leave.
        while (enemy.Active && count < 100) {
            game::MoveEnemies(game);
            ++count;
        }
        EXPECT_EQ(count, moves) << "speed " << speed;
        EXPECT_EQ(state.Score, -15) << "the score may fall below 0";
        if (speed == 9) {
            EXPECT_EQ(enemy.Y, 488);
        }
    }
}

TEST_F(GameFixture, OnlyTheLowestEnemyInPlayAdvancesItsFrame)
{
    start(game::kExecutioner);
    for (int i = 0; i < 5; ++i) {
        auto& enemy = state.Enemies[static_cast<std::size_t>(i)];
        enemy.Active = true;
        enemy.Frame = 1;
        enemy.Speed = 0;
        enemy.X = 70 * i;
        enemy.Y = 100;
    }
    std::vector<int> slot0;
    // The frame changes when more than 150 ms have passed since the last change. 150 is not
    // enough, 1 more makes 151 and gives frame 2, 100 is too short, 51 more gives frame 3, and 151
    // wraps to 1, skipping blank frame 0.
    for (int ms : {150, 1, 100, 51, 151}) {
        clock.advance(ms);
        game::MoveEnemies(game);
        slot0.push_back(state.Enemies[0].Frame);
        for (int i = 1; i < 5; ++i)
            ASSERT_EQ(state.Enemies[static_cast<std::size_t>(i)].Frame, 1);
    }
    EXPECT_EQ(slot0, (std::vector<int> {1, 2, 2, 3, 1}));

    // With slots 0 and 1 free, slot 2 is the lowest in play.
    state.Enemies[0].Active = false;
    state.Enemies[1].Active = false;
    clock.advance(151);
    game::MoveEnemies(game);
    EXPECT_EQ(state.Enemies[2].Frame, 2);
    EXPECT_EQ(state.Enemies[3].Frame, 1);
}

TEST_F(GameFixture, EnemyFrameStampIsAFreshReading)
{
    start(game::kExecutioner);
    state.Enemies[0].Active = true;
    clock.advance(151);
    // The fake clock now moves 4 ms with each reading, so a stamp 4 ms after TimeNow[1] shows that
    // the clock was read once more for it.
    clock.stepPerReading = 4;
    game::MoveEnemies(game);
    EXPECT_EQ(state.LastAnim[1], state.TimeNow[1] + 4);
}

TEST_F(GameFixture, EnemiesAreDrawnFromTheirFrame)
{
    start(game::kExecutioner);
    game::Craft& enemy = state.Enemies[0];
    enemy.Active = true;
    enemy.X = 100;
    enemy.Y = 200;
    enemy.Speed = 0;
    for (int frame = 1; frame <= 3; ++frame) {
        enemy.Frame = static_cast<std::int16_t>(frame);
        game::ScrollBackground(game);
        game::MoveEnemies(game);
        const auto& buffer = game.screen.picBuf;
        EXPECT_EQ(Decode(buffer.pixel(100, 200)), (Traced {testing_support::kEnemySheet, 0, 39 * frame}));
        // Row 34 is the last one that all three frames have: for frame 3 it is sheet row 117 + 34
        // = 151.
        EXPECT_EQ(Decode(buffer.pixel(161, 234)), (Traced {testing_support::kEnemySheet, 61, 39 * frame + 34}));
    }
    // The third frame's window runs 3 rows past the 152-row sheet: those rows
    // keep the star field.
    EXPECT_EQ(Decode(game.screen.picBuf.pixel(100, 235)).sheet, testing_support::kStars);
    EXPECT_EQ(Decode(game.screen.picBuf.pixel(161, 237)).sheet, testing_support::kStars);
}

TEST_F(GameFixture, SpeedsFollowTheSequenceAcrossGames)
{
    random.fallback = 0.25; // seeds the sequence at position 0 and keeps X at 86
    start(game::kExecutioner);
    std::vector<int> speeds;
    for (int i = 0; i < 3; ++i) {
        game::SpawnEnemy(game);
        speeds.push_back(state.Enemies[static_cast<std::size_t>(i)].Speed);
    }
    // The new game frees the slots but leaves the speed sequence where it was, so the next speed
    // is 7 and not 8 again.
    start(game::kDreadnaut);
    for (int i = 0; i < 3; ++i) {
        game::SpawnEnemy(game);
        speeds.push_back(state.Enemies[static_cast<std::size_t>(i)].Speed);
    }
    EXPECT_EQ(speeds, (std::vector<int> {8, 9, 10, 7, 8, 9}));
}

} // namespace
