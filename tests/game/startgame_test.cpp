/*
 * Checks what StartGame writes, what it leaves standing, and how PauseCommand switches the timer
 * around it. The table-driven test starts a game with each ship and compares the state and the
 * shield box with that ship's row. The others dirty the state, or bring the game to a paused or
 * finished point, before the next call. The running timer and the Paused flag have to change
 * together, so the pause tests check both.
 */
#include "tests/game/gamefixture.h"

#include "game/ships.h"

namespace {

using testing_support::GameFixture;

// Expected values for one ship. Full hull and shields equal their maximum at the start, so one
// number serves both.
struct ShipRow {
    int ship;
    int capacity;
    int speed;
    double hull;
    double shields;
    game::BoxPlace box;
};

class StartGameForShip : public GameFixture, public ::testing::WithParamInterface<ShipRow> {};

TEST_P(StartGameForShip, TakesTheShipTableRow)
{
    const ShipRow row = GetParam();
    start(row.ship);
    EXPECT_EQ(state.ShotCapacity, row.capacity);
    EXPECT_EQ(state.ShipSpeed, row.speed);
    EXPECT_EQ(state.Player.Hull, row.hull);
    EXPECT_EQ(state.Player.MaxHull, row.hull);
    EXPECT_EQ(state.Player.Shields, row.shields);
    EXPECT_EQ(state.Player.MaxShields, row.shields);
    EXPECT_EQ(game.screen.picShieldsPlace, row.box);
    EXPECT_EQ(game.screen.picShields.width(), row.box.width);
    EXPECT_EQ(game.screen.picShields.height(), row.box.height);
    // The sizes of all three ships are filled in whichever one is chosen.
    EXPECT_EQ(state.ShipWidth, (std::array<std::int16_t, 3> {54, 102, 37}));
    EXPECT_EQ(state.ShipHeight, (std::array<std::int16_t, 3> {59, 64, 30}));
}

INSTANTIATE_TEST_SUITE_P(EveryShip, StartGameForShip,
    ::testing::Values(ShipRow {0, 20, 10, 2500, 500, {42, 70, 64, 61}},
        ShipRow {1, 40, 3, 5000, 1000, {18, 66, 102, 64}},
        ShipRow {2, 10, 12, 1500, 250, {50, 86, 37, 30}}));

TEST_F(GameFixture, StartGameResetsTheGameAndSwitchesTheTimerOn)
{
    start(game::kExecutioner);
    // Lets the star field, the ship frame and the stamps drift from their starting values, so that
    // the second start has something to reset.
    runTicks(50);
    state.Score = 1234;
    state.ShotsFired = 7;
    state.BonusActive = true;
    state.Enemies[2].Active = true;
    state.Enemies[6].Active = true;
    state.Shots[3] = {10, 20, true};
    state.Explosions[4] = {5, 6, 2, true};
    state.CurrentLevel = 3;
    state.ShipFrame = 3;
    // Makes each clock reading 1 ms later than the last. On a still clock the three stamps would
    // be equal and their order could not be seen.
    clock.stepPerReading = 1;

    start(game::kDreadnaut);
    EXPECT_TRUE(timer.enabled);
    EXPECT_EQ(state.Score, 0);
    EXPECT_EQ(state.ShotsFired, 0);
    EXPECT_FALSE(state.BonusActive);
    EXPECT_FALSE(state.Enemies[2].Active);
    EXPECT_EQ(state.ShipFrame, 1);
    EXPECT_EQ(state.BackY1, 0);
    EXPECT_EQ(state.BackY2, -488);
    // Three separate readings, in this order.
    EXPECT_EQ(state.LastShot, state.LastAnim[0] + 1);
    EXPECT_EQ(state.LastAnim[1], state.LastShot + 1);
    // Left as they were: slots beyond the five in play, the shot and
    // explosion slots, and the level.
    EXPECT_TRUE(state.Enemies[6].Active);
    // ShotsFired is 0 while this slot is still active, so the count alone does not tell whether a
    // slot is in use.
    EXPECT_TRUE(state.Shots[3].Active);
    EXPECT_TRUE(state.Explosions[4].Active);
    EXPECT_EQ(state.CurrentLevel, 3);
}

TEST_F(GameFixture, PauseCommandDoesNothingBeforeTheFirstGame)
{
    game::PauseCommand(game);
    EXPECT_FALSE(timer.enabled);
    EXPECT_FALSE(state.Paused);
}

TEST_F(GameFixture, PauseCommandToggles)
{
    start(game::kSpeeder);
    game::PauseCommand(game);
    EXPECT_FALSE(timer.enabled);
    EXPECT_TRUE(state.Paused);
    game::PauseCommand(game);
    EXPECT_TRUE(timer.enabled);
    EXPECT_FALSE(state.Paused);
}

TEST_F(GameFixture, PauseCommandDoesNothingOnceTheGameIsOver)
{
    start(game::kSpeeder);
    // Sets up a finished game by hand: the timer is off, as in a pause, but the command must not
    // take that for one and switch it on.
    game.GameOverDone = true;
    timer.enabled = false;
    game::PauseCommand(game);
    EXPECT_FALSE(timer.enabled);
    EXPECT_FALSE(state.Paused);
}

TEST_F(GameFixture, StartingWhilePausedRunsAtOnce)
{
    start(game::kSpeeder);
    game::PauseCommand(game);
    start(game::kExecutioner);
    EXPECT_TRUE(timer.enabled);
    // Had the flag survived, the next pause command would see a paused game while the timer was
    // running.
    EXPECT_FALSE(state.Paused);
}

} // namespace
