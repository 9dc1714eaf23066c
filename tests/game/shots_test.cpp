/*
 * Fires, flies and retires the player's shots on a fake clock with fake keys and recorded sounds,
 * then checks the shot slots, the spent count and the drawn pixels. After start sets up a game for
 * one ship, a test either drives whole ticks through press and runTicks, or writes the state by
 * hand and calls FireShot, MoveShots or DrawShotReserve directly. ShotsFired counts what the
 * magazine has spent, not what is in flight, and drops back to 0 once no spent shot is active.
 * Fired shots fill the slots from index 1.
 */
#include "tests/game/gamefixture.h"

#include "game/shots.h"

namespace {

using platform::Key;
using testing_support::Decode;
using testing_support::GameFixture;
using testing_support::Traced;

class ShotsTest : public GameFixture {
protected:
    // One press of the space bar, long enough after the last for the gate.
    void press()
    {
        keys.press(Key::Space);
        // The gate opens strictly after 100 ms, so 101 is the shortest wait that lets this tick
        // fire.
        clock.advance(101);
        game::Tick(game);
        keys.release(Key::Space);
    }

    int fireSounds() const
    {
        return static_cast<int>(std::count(sound.played.begin(), sound.played.end(), folder.path() / "snds" / "fire.wav"));
    }
};

TEST_F(ShotsTest, EachShipFiresFromItsGuns)
{
    struct Case {
        int ship;
        std::vector<int> offsets;
    };
    // The order of the offsets counts: with the ship at X 100, the Speeder's slot 1 must get 125
    // and its slot 2 gets 103.
    for (const Case& c : {Case {game::kExecutioner, {24}}, Case {game::kDreadnaut, {24, 68}}, Case {game::kSpeeder, {25, 3}}}) {
        start(c.ship);
        state.Player.X = 100;
        state.Player.Y = 300;
        game::FireShot(game);
        ASSERT_EQ(state.ShotsFired, static_cast<int>(c.offsets.size()));
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            const game::Shot& shot = state.Shots[i + 1];
            EXPECT_EQ(shot.X, 100 + c.offsets[i]);
            EXPECT_EQ(shot.Y, 300);
            EXPECT_TRUE(shot.Active);
        }
    }
}

TEST_F(ShotsTest, AShotFliesTwentyPixelsPerTickAndRetiresAboveTheTop)
{
    start(game::kExecutioner);
    press();
    // A reference into the slot, so the checks follow the shot as it moves: 413 - 20 = 393 in the
    // firing tick, 393 - 19 * 20 = 13, then -7.
    const game::Shot& shot = state.Shots[1];
    EXPECT_EQ(shot.Y, 393) << "first drawn in the firing tick";
    EXPECT_EQ(Decode(game.screen.picField.pixel(shot.X, 393)), (Traced {testing_support::kShotPicture, 0, 0}));
    runTicks(19);
    EXPECT_EQ(shot.Y, 13);
    EXPECT_TRUE(shot.Active);
    runTicks(1);
    EXPECT_EQ(shot.Y, -7);
    EXPECT_FALSE(shot.Active);
}

TEST_F(ShotsTest, AShotAtExactlyZeroIsStillDrawn)
{
    start(game::kExecutioner);
    state.ShotsFired = 1;
    state.Shots[1] = {50, 20, true};
    game::MoveShots(game);
    EXPECT_TRUE(state.Shots[1].Active);
    // A shot retires when its Y falls below 0, so the step from 20 to 0 must still draw it. The
    // next step reaches -20 and ends it.
    EXPECT_EQ(Decode(game.screen.picBuf.pixel(50, 0)), (Traced {testing_support::kShotPicture, 0, 0}));
    game::MoveShots(game);
    EXPECT_FALSE(state.Shots[1].Active);
}

TEST_F(ShotsTest, MagazineRefillsOnlyWhenEveryShotHasRetired)
{
    start(game::kExecutioner);
    for (int i = 0; i < 20; ++i)
        press();
    EXPECT_EQ(state.ShotsFired, 20);
    EXPECT_EQ(fireSounds(), 0) << "sound is off";

    // The 21st press fires nothing.
    state.SoundOn = true;
    // A press on an empty magazine must leave the firing stamp alone too, not just stay silent.
    const std::int32_t lastShot = state.LastShot;
    press();
    EXPECT_EQ(state.LastShot, lastShot);
    EXPECT_EQ(fireSounds(), 0);

    // The last shot has flown two ticks (its firing tick and the empty
    // press); it retires in its 21st, and the magazine refills in that tick.
    int ticks = 0;
    // The cap of 40 ends the loop should the magazine fail to refill. The last shot needs 21 steps
    // to leave the top: 413 - 21 * 20 = -7.
    while (state.ShotsFired != 0 && ticks < 40) {
        runTicks(1);
        ++ticks;
        if (state.ShotsFired != 0) {
            ASSERT_TRUE(std::any_of(state.Shots.begin() + 1, state.Shots.begin() + 21, [](const game::Shot& s) { return s.Active; }));
        }
    }
    EXPECT_EQ(state.ShotsFired, 0);
    EXPECT_EQ(ticks, 19);
}

TEST_F(ShotsTest, RefillWaitsForAShotThatHitSomething)
{
    start(game::kSpeeder);
    // The Speeder spends two shots a press, so five presses use up its ten.
    for (int i = 0; i < 5; ++i)
        press();
    ASSERT_EQ(state.ShotsFired, 10);
    // Every shot retired but one, which a hit then retires.
    for (int i = 1; i <= 9; ++i)
        state.Shots[static_cast<std::size_t>(i)].Active = false;
    // Shot 10 moves from 393 to 373 here and is still active, which alone must hold back the
    // refill.
    game::MoveShots(game);
    EXPECT_EQ(state.ShotsFired, 10);
    state.Shots[10].Active = false;
    game::MoveShots(game);
    EXPECT_EQ(state.ShotsFired, 0);
}

TEST_F(ShotsTest, FireSoundOncePerFiringPress)
{
    state.SoundOn = true;
    for (int ship : {game::kExecutioner, game::kDreadnaut, game::kSpeeder}) {
        start(ship);
        sound.played.clear();
        press();
        press();
        // The Dreadnaut and the Speeder launch two shots a press but still play one sound.
        EXPECT_EQ(fireSounds(), 2) << ship;
        EXPECT_EQ(sound.played.size(), 2u);
    }
    // Held down, Space fires only after more than 100 ms.
    start(game::kExecutioner);
    sound.played.clear();
    keys.press(Key::Space);
    runTicks(5); // 100 ms
    EXPECT_EQ(fireSounds(), 0);
    runTicks(1);
    EXPECT_EQ(fireSounds(), 1);
}

TEST_F(ShotsTest, PanelShowsTheShotsLeftInRowsOfTen)
{
    start(game::kDreadnaut);
    const auto& panel = game.screen.PicShots;
    auto icons = [&] {
        std::vector<std::pair<int, int>> at;
        for (int y = 0; y < panel.height(); ++y) {
            for (int x = 0; x < panel.width(); ++x) {
                // Matches the top left pixel of the shot picture, so each icon counts once, even
                // one cut off at the bottom.
                if (Decode(panel.pixel(x, y)) == Traced {testing_support::kShotPicture, 0, 0})
                    at.emplace_back(x, y);
            }
        }
        return at;
    };

    state.ShotsFired = 29; // 11 left
    game::DrawShotReserve(game);
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < 10; ++i)
        expected.emplace_back(10 * i + 2, 0);
    expected.emplace_back(2, 12);
    EXPECT_EQ(icons(), expected);

    state.ShotsFired = 0; // 40 left: four rows, the last cut to its top 8 pixel rows
    game::DrawShotReserve(game);
    EXPECT_EQ(icons().size(), 40u);
    // Rows are 12 pixels apart, so the fourth starts at 36 and pixel row 43 shows row 7 of the
    // picture.
    EXPECT_EQ(Decode(panel.pixel(92, 43)), (Traced {testing_support::kShotPicture, 0, 7}));

    state.ShotsFired = 40;
    game::DrawShotReserve(game);
    // Drawing an empty reserve must also wipe the 40 icons left by the call before.
    for (int y = 0; y < panel.height(); ++y) {
        for (int x = 0; x < panel.width(); ++x)
            ASSERT_EQ(panel.pixel(x, y), platform::kBlack);
    }
}

TEST_F(ShotsTest, NoGameNoShots)
{
    // Without start, both calls must cope with a state in which no game was ever set up.
    game::MoveShots(game);
    game::DrawShotReserve(game);
    EXPECT_EQ(state.ShotsFired, 0);
}

} // namespace
