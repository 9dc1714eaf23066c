/*
 * Checks when a game ends and what happens then. A ram found by CheckCollisions takes 600 from the
 * hull of a ship without shields, and at 0 or below GameOver runs: explosion, timer off, message
 * and the three calls to the score keeper. The tests cause this by calling GameOver or
 * CheckCollisions directly or by running a tick, then read the fake dialogs, timer and keeper.
 * GameOver acts once per game and StartGame makes it ready again.
 */
#include "tests/game/fakescorekeeper.h"
#include "tests/game/gamefixture.h"

#include "game/collisions.h"
#include "game/gameover.h"

namespace {

using testing_support::GameFixture;

class GameOverTest : public GameFixture {
protected:
    void SetUp() override
    {
        // Replaces the real top-ten table with the recorder before any game starts, so the calls
        // can be compared in order.
        game.scores = &keeper;
        state.SoundOn = true;
        state.PlayerCollisions = true;
        start(game::kSpeeder);
    }

    // An enemy in slot i right on top of the ship.
    void ram(int i)
    {
        game::Craft& enemy = state.Enemies[static_cast<std::size_t>(i)];
        enemy.Active = true;
        enemy.X = state.Player.X;
        enemy.Y = state.Player.Y;
        // Speed 0 keeps the enemy on the ship when a whole tick moves the enemies before the
        // collision check.
        enemy.Speed = 0;
    }

    testing_support::FakeScoreKeeper keeper;
};

TEST_F(GameOverTest, MessageTextKeepsTheSign)
{
    EXPECT_EQ(game::GameOverMessage(350), "Game Over - Your Score Was: 350\nThank you for playing.");
    EXPECT_EQ(game::GameOverMessage(-75), "Game Over - Your Score Was: -75\nThank you for playing.");
}

TEST_F(GameOverTest, EndsTheGameOnceInItsOrder)
{
    state.Score = 1000;
    game::GameOver(game);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Game Over - Your Score Was: 1000\nThank you for playing.");
    EXPECT_EQ(dialogs.messages[0].title, "Morvella");
    EXPECT_EQ(dialogs.messages[0].icon, platform::MessageIcon::None);
    EXPECT_FALSE(timer.enabled);
    EXPECT_FALSE(state.Paused);
    EXPECT_EQ(keeper.calls, (std::vector<std::string> {"AddHighScore", "LoadHighScores", "ShowHighScores"}));
    // The explosion at the ship, with its sound, came first.
    const game::Explosion& e = state.Explosions[static_cast<std::size_t>(state.ExplosionIndex)];
    EXPECT_EQ(e.X, state.Player.X);
    EXPECT_EQ(e.Y, state.Player.Y);
    EXPECT_EQ(sound.played.back(), folder.path() / "snds" / "explode.wav");

    // A second call in the same game must leave both the message count and the keeper's calls as
    // they are.
    game::GameOver(game);
    EXPECT_EQ(dialogs.messages.size(), 1u) << "at most once per game";
    EXPECT_EQ(keeper.calls.size(), 3u);

    start(game::kSpeeder);
    game::GameOver(game);
    EXPECT_EQ(dialogs.messages.size(), 2u) << "ready again after StartGame";
}

TEST_F(GameOverTest, TheRammingEnemyScoresBeforeTheMessage)
{
    state.Player.Shields = 0;
    state.Player.Hull = 600;
    // Slot 2 leaves slot 0 free for the enemy that enters in this tick. The ram takes the hull
    // from 600 to exactly 0, which already ends the game.
    ram(2);
    runTicks(1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The entering enemy's tick: 350 for the ram.
    EXPECT_EQ(dialogs.messages[0].text, "Game Over - Your Score Was: 350\nThank you for playing.");
}

TEST_F(GameOverTest, TwoRamsInOneTickGiveOneGameOver)
{
    state.Player.Shields = 0;
    state.Player.Hull = 600;
    ram(0);
    ram(1);
    // Called without a tick, so no further enemy enters. The first ram brings the hull to 0 and
    // ends the game; the second still takes 600 and scores 350, but shows no second message.
    game::CheckCollisions(game);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(keeper.calls.size(), 3u);
    EXPECT_EQ(state.Player.Hull, -600) << "both rams are taken";
    EXPECT_EQ(state.Score, 700);
    EXPECT_FALSE(state.Enemies[1].Active);
}

TEST_F(GameOverTest, TheTickRunsToItsEndAfterAGameOver)
{
    state.Player.Shields = 0;
    state.Player.Hull = 1;
    ram(0);
    runTicks(1);
    // The ship's explosion shows its first frame in this very tick.
    const game::Explosion& ship = state.Explosions[static_cast<std::size_t>(state.ExplosionIndex)];
    EXPECT_EQ(ship.Frame, 1);
    // 1 - 600 = -599: the heads-up texts are refreshed after the collision check, even in the tick
    // that ended the game.
    EXPECT_EQ(game.hud.Label3, "-599/1500");
    EXPECT_FALSE(timer.enabled);
}

TEST_F(GameOverTest, NeverWithPlayerCollisionsOff)
{
    state.PlayerCollisions = false;
    // The hull is below 0 from the start, so this also shows that a low hull alone does not end
    // the game while collisions are off.
    state.Player.Hull = -500;
    ram(0);
    runTicks(3);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(timer.enabled);
}

} // namespace
