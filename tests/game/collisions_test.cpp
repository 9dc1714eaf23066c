/*
 * Places ships, shots and a bonus at exact points, runs CheckCollisions once or twice and reads
 * what was hit from the game state. The order inside that call matters as much as the geometry:
 * ramming is settled before the bonus and before the shots, and a bomb goes off before enemies are
 * tested against each other. An exploding enemy scores 350 and moves to y 5407, so later steps no
 * longer find it at its old place. The expected scores therefore count the explosions.
 */
#include "tests/game/fakescorekeeper.h"
#include "tests/game/gamefixture.h"

#include "game/bonus.h"
#include "game/collisions.h"

namespace {

using testing_support::GameFixture;

class CollisionsTest : public GameFixture {
protected:
    // The switch is set after start, as it is again in the test that starts other ships. Slots are
    // moved away as well as left idle, because a shot can strike an idle slot where it stands.
    void SetUp() override
    {
        game.scores = &keeper;
        start(game::kExecutioner);
        state.PlayerCollisions = true;
        // Every slot idle and out of the way unless a test places it.
        for (auto& enemy : state.Enemies) {
            enemy.X = 0;
            enemy.Y = 5407;
        }
    }

    // Fills a slot completely, so calling it again for the same slot revives an exploded enemy.
    // The reference points into the game state and shows what CheckCollisions changes. With the
    // default 5 and 5, one strike breaks the shields and a second the hull.
    game::Craft& enemy(int i, int x, int y, double shields = 5, double hull = 5)
    {
        game::Craft& e = state.Enemies[static_cast<std::size_t>(i)];
        e.Active = true;
        e.X = x;
        e.Y = y;
        e.Shields = shields;
        e.Hull = hull;
        return e;
    }

    // Raises ShotsFired to at least this slot and never lowers it, so shots placed earlier still
    // count as fired. The tests number their shots from 1.
    game::Shot& shot(int slot, int x, int y)
    {
        state.ShotsFired = static_cast<std::int16_t>(std::max<int>(state.ShotsFired, slot));
        game::Shot& s = state.Shots[static_cast<std::size_t>(slot)];
        s = {x, y, true};
        return s;
    }

    testing_support::FakeScoreKeeper keeper;
};

// The enemy covers x 100 to 162 and y 50 to 88. A shot on any of these edges misses, one pixel
// further in it strikes, and a strike takes 120 from the shields.
TEST_F(CollisionsTest, AShotStrikesOnlyStrictlyInsideTheEnemy)
{
    struct Case {
        int x;
        int y;
        bool strikes;
    };
    const Case cases[] = {
        {100, 60, false}, {162, 60, false}, {101, 60, true}, {161, 60, true},
        {120, 50, false}, {120, 88, false}, {120, 51, true}, {120, 87, true},
    };
    for (const Case& c : cases) {
        // Placed afresh for each case, so that the damage of one strike does not carry over into
        // the next.
        enemy(0, 100, 50, 500, 500);
        game::Shot& s = shot(1, c.x, c.y);
        game::CheckCollisions(game);
        EXPECT_EQ(!s.Active, c.strikes) << c.x << ", " << c.y;
        EXPECT_EQ(state.Enemies[0].Shields, c.strikes ? 380 : 500) << c.x << ", " << c.y;
    }
}

// A strike takes either shields or hull, and damage beyond the shields is not passed on: 5 - 120 =
// -115 leaves the hull at 5. With the shields gone, the next strike takes 75 from the hull, 5 - 75
// = -70, and the enemy explodes.
TEST_F(CollisionsTest, LevelOneEnemyExplodesAtTheSecondStrike)
{
    game::Craft& e = enemy(0, 100, 50);
    shot(1, 120, 60);
    game::CheckCollisions(game);
    EXPECT_EQ(e.Shields, -115);
    EXPECT_TRUE(e.Active);
    shot(2, 120, 60);
    game::CheckCollisions(game);
    EXPECT_EQ(e.Hull, -70);
    EXPECT_FALSE(e.Active);
    EXPECT_EQ(e.Y, 5407);
    EXPECT_EQ(state.Score, 350);
}

// The point 120, 60 lies inside both enemies, but a shot is spent on the first one found, counting
// slots upwards.
TEST_F(CollisionsTest, AShotInsideTwoEnemiesStrikesTheLowerSlot)
{
    enemy(1, 100, 50, 500, 500);
    enemy(3, 110, 55, 500, 500);
    shot(1, 120, 60);
    game::CheckCollisions(game);
    EXPECT_EQ(state.Enemies[1].Shields, 380);
    EXPECT_EQ(state.Enemies[3].Shields, 500);
}

// Being idle does not protect a slot. With shields and hull at 0, a single shot makes it explode
// and score.
TEST_F(CollisionsTest, AnIdleSlotIsStruckWhereItLastWas)
{
    game::Craft& idle = state.Enemies[2];
    idle.Active = false;
    idle.X = 100;
    idle.Y = 50;
    idle.Shields = 0;
    idle.Hull = 0;
    shot(1, 120, 60);
    game::CheckCollisions(game);
    EXPECT_EQ(state.Score, 350);
}

TEST_F(CollisionsTest, RammingTouchesOnlyWithAnOverlap)
{
    state.Player.X = 100;
    state.Player.Y = 300;
    // The Executioner is 54 wide: its right edge at 154.
    enemy(0, 154, 300);
    game::CheckCollisions(game);
    EXPECT_TRUE(state.Enemies[0].Active) << "edges that only touch";
    EXPECT_EQ(state.Player.Shields, 500);
    // One pixel further left the two overlap by a single column. The ram destroys the enemy and
    // costs 265 shields: 500 - 265 = 235.
    enemy(0, 153, 300);
    game::CheckCollisions(game);
    EXPECT_FALSE(state.Enemies[0].Active);
    EXPECT_EQ(state.Player.Shields, 235);
}

// The box runs from y 300 to 359 whatever the height of the drawing. An enemy at 358 overlaps it
// by one row, and one at 359 only touches it.
TEST_F(CollisionsTest, TheShipsBoxIs59HighForEveryShip)
{
    start(game::kSpeeder);
    state.PlayerCollisions = true;
    state.Player.X = 100;
    state.Player.Y = 300;
    enemy(0, 100, 358); // 58 below the top of a 30-pixel drawing
    game::CheckCollisions(game);
    EXPECT_FALSE(state.Enemies[0].Active);

    start(game::kDreadnaut);
    state.PlayerCollisions = true;
    state.Player.X = 100;
    state.Player.Y = 300;
    enemy(0, 100, 359); // the Dreadnaut's bottom 5 rows are never rammed
    game::CheckCollisions(game);
    EXPECT_TRUE(state.Enemies[0].Active);
}

// As with shots, shields that break absorb the whole blow: 100 - 265 = -165, and the hull stays at
// 2500. The next ram takes 600 from the hull.
TEST_F(CollisionsTest, RamsTakeShieldsThenHull)
{
    state.Player.X = 100;
    state.Player.Y = 300;
    state.Player.Shields = 100;
    enemy(0, 100, 300);
    game::CheckCollisions(game);
    EXPECT_EQ(state.Player.Shields, -165);
    EXPECT_EQ(state.Player.Hull, 2500);
    enemy(0, 100, 300);
    game::CheckCollisions(game);
    EXPECT_EQ(state.Player.Hull, 1900);
}

// The shot lies inside the enemy's box, but the ram has already moved the enemy away. The shot
// flies on, and the enemy scores once.
TEST_F(CollisionsTest, AnEnemyThatRamsIsGoneBeforeTheShotsAreTested)
{
    state.Player.X = 100;
    state.Player.Y = 300;
    enemy(0, 100, 300, 500, 500);
    game::Shot& s = shot(1, 110, 310);
    game::CheckCollisions(game);
    EXPECT_TRUE(s.Active);
    EXPECT_EQ(state.Score, 350);
}

// The switch covers ramming only. The bonus at 110, 310 lies within the ship's box and is still
// collected.
TEST_F(CollisionsTest, PlayerCollisionsOff)
{
    state.PlayerCollisions = false;
    state.Player.X = 100;
    state.Player.Y = 300;
    enemy(0, 100, 300);
    state.BonusActive = true;
    state.BonusKind = game::BonusHull;
    state.BonusX = 110;
    state.BonusY = 310;
    state.Player.Hull = 10;
    game::CheckCollisions(game);
    EXPECT_TRUE(state.Enemies[0].Active);
    EXPECT_EQ(state.Player.Shields, 500);
    EXPECT_FALSE(state.BonusActive) << "the bonus is still collected";
    EXPECT_EQ(state.Player.Hull, 2500);
}

// The ram takes the hull from 100 to -500 and ends the game, and the bonus then fills it to 2500.
// The other way round, the hull would end at 1900 and no message would appear.
TEST_F(CollisionsTest, RammingIsSettledBeforeTheBonus)
{
    state.Player.X = 100;
    state.Player.Y = 300;
    state.Player.Shields = 0;
    state.Player.Hull = 100;
    enemy(0, 100, 300);
    state.BonusActive = true;
    state.BonusKind = game::BonusHull;
    state.BonusX = 110;
    state.BonusY = 310;
    game::CheckCollisions(game);
    EXPECT_EQ(dialogs.messages.size(), 1u) << "the ram ended the game first";
    EXPECT_EQ(state.Player.Hull, 2500) << "then the bonus restored the hull";
}

// Slots 0 and 1 destroy each other first, for 2 * 350 = 700, and leave their places, so slot 2 has
// nothing left to crash into.
TEST_F(CollisionsTest, EnemiesCrashInPairs)
{
    state.EnemyCollisions = true;
    enemy(0, 100, 100);
    enemy(1, 120, 110);
    enemy(2, 110, 105); // overlaps both
    enemy(4, 300, 300);
    game::CheckCollisions(game);
    EXPECT_FALSE(state.Enemies[0].Active);
    EXPECT_FALSE(state.Enemies[1].Active);
    EXPECT_TRUE(state.Enemies[2].Active) << "of three, the two in the lowest slots explode";
    EXPECT_TRUE(state.Enemies[4].Active);
    EXPECT_EQ(state.Score, 700);
}

TEST_F(CollisionsTest, EnemyCollisionsOff)
{
    state.EnemyCollisions = false;
    enemy(0, 100, 100);
    enemy(1, 120, 110);
    game::CheckCollisions(game);
    EXPECT_TRUE(state.Enemies[0].Active);
    EXPECT_TRUE(state.Enemies[1].Active);
}

// The bomb explodes all five slots, 5 * 350 = 1750. Had the two overlapping enemies crashed first,
// their 700 would come on top. Slots 2 to 4 share one place from SetUp, so the figure also shows
// that idle slots do not crash into each other.
TEST_F(CollisionsTest, ABombLeavesNothingForTheEnemyPass)
{
    state.EnemyCollisions = true;
    state.Player.X = 100;
    state.Player.Y = 300;
    enemy(0, 10, 10);
    enemy(1, 20, 20);
    state.BonusActive = true;
    state.BonusKind = game::BonusBomb;
    state.BonusX = 110;
    state.BonusY = 310;
    game::CheckCollisions(game);
    EXPECT_EQ(state.Score, 1750);
}

} // namespace
