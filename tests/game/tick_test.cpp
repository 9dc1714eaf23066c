/*
 * Runs the game one tick at a time on a fake clock and fake keys and checks what a tick does to
 * the ship, the firing stamp, the ship's animation, the cheat prompt and the star field. A test
 * starts a game, sets keys, then lets time pass, either with runTicks at 20 ms a tick or by
 * advancing the clock itself where the exact millisecond matters. Elapsed times are measured from
 * stamps kept in the state, LastShot and LastAnim, and each stamp is renewed when its action
 * happens.
 */
#include "tests/game/gamefixture.h"

#include "game/ships.h"

namespace {

using platform::Key;
using testing_support::GameFixture;

// The expected value is the last position that a whole step can reach, which need not touch the
// edge.
struct LimitCase {
    int ship;
    Key key;
    int expected; // X for Left and Right, Y for Up and Down
};

class ShipLimits : public GameFixture, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ShipLimits, HeldKeyStopsTheShipAtItsLimit)
{
    const LimitCase c = GetParam();
    start(c.ship);
    keys.press(c.key);
    // More than enough: the longest way, the Dreadnaut going right, takes 51 steps of 3. The
    // remaining ticks show that the ship stays put.
    runTicks(200);
    const bool horizontal = c.key == Key::Left || c.key == Key::Right;
    EXPECT_EQ(horizontal ? state.Player.X : state.Player.Y, c.expected);
    // The other axis must keep its starting value.
    EXPECT_EQ(horizontal ? state.Player.Y : state.Player.X, horizontal ? 413 : (407 - game::kShips[c.ship].width) / 2);
}

// A step that does not fit is dropped, not shortened. The Executioner goes left from 176 in tens
// and stops at 6, while the Dreadnaut goes right to 305, where 305 + 102 = 407 just fits. The
// upper limit differs by ship: the Speeder gets two steps of 12, from 413 to 389.
INSTANTIATE_TEST_SUITE_P(EveryShip, ShipLimits,
    ::testing::Values(
        LimitCase {game::kExecutioner, Key::Left, 6}, LimitCase {game::kDreadnaut, Key::Left, 2},
        LimitCase {game::kSpeeder, Key::Left, 5},
        LimitCase {game::kExecutioner, Key::Right, 346}, LimitCase {game::kDreadnaut, Key::Right, 305},
        LimitCase {game::kSpeeder, Key::Right, 365},
        LimitCase {game::kExecutioner, Key::Up, 303}, LimitCase {game::kDreadnaut, Key::Up, 296},
        LimitCase {game::kSpeeder, Key::Up, 389},
        LimitCase {game::kExecutioner, Key::Down, 423}, LimitCase {game::kDreadnaut, Key::Down, 422},
        LimitCase {game::kSpeeder, Key::Down, 449}));

TEST_F(GameFixture, ShipStartsCentredAboveTheBottom)
{
    // Whole-number division drops the half pixel: (407 - 54) / 2 gives 176 for the first ship.
    for (const auto& [ship, x] : {std::pair {0, 176}, {1, 152}, {2, 185}}) {
        start(ship);
        EXPECT_EQ(state.Player.X, x);
        EXPECT_EQ(state.Player.Y, 413);
    }
}

TEST_F(GameFixture, OppositeKeysCancelWhileBothStepsFit)
{
    start(game::kExecutioner);
    keys.press(Key::Left);
    keys.press(Key::Right);
    keys.press(Key::Up);
    keys.press(Key::Down);
    runTicks(10);
    EXPECT_EQ(state.Player.X, 176);
    EXPECT_EQ(state.Player.Y, 413);
}

TEST_F(GameFixture, OppositeKeysAtTheLeftEdgeMoveRightOnly)
{
    start(game::kExecutioner);
    state.Player.X = 6;
    keys.press(Key::Left);
    keys.press(Key::Right);
    runTicks(1);
    // Left does not fit from 6; Right then steps from there.
    EXPECT_EQ(state.Player.X, 16);
}

TEST_F(GameFixture, FiringNeedsMoreThan100msSinceTheLastShot)
{
    start(game::kExecutioner);
    // The start of a game stamps LastShot as well, so the first shot has to wait out the gap too.
    const std::int32_t started = state.LastShot;
    keys.press(Key::Space);

    clock.advance(100);
    game::Tick(game);
    EXPECT_EQ(state.LastShot, started) << "exactly 100 ms is not enough";

    clock.advance(1);
    game::Tick(game);
    EXPECT_EQ(state.LastShot, started + 101);

    // Held down, it fires again only once more than 100 ms have passed.
    for (int i = 0; i < 5; ++i) {
        clock.advance(20);
        game::Tick(game);
    }
    // Five ticks of 20 ms make exactly 100 since the shot, which is still too soon.
    EXPECT_EQ(state.LastShot, started + 101);
    clock.advance(1);
    game::Tick(game);
    EXPECT_EQ(state.LastShot, started + 202);
}

TEST_F(GameFixture, FiringStampIsAFreshClockReading)
{
    start(game::kSpeeder);
    keys.press(Key::Space);
    clock.advance(150); // enough to fire, too soon to animate
    clock.stepPerReading = 3;
    // With the clock stepping on each reading, a stamp copied from the start of the tick would be
    // 3 ms short.
    game::Tick(game);
    // Tick start, then the firing stamp, one reading later.
    EXPECT_EQ(state.LastShot, state.TimeNow[0] + 3);
}

TEST_F(GameFixture, SpentMagazineDoesNotFire)
{
    start(game::kExecutioner);
    state.ShotsFired = state.ShotCapacity;
    const std::int32_t before = state.LastShot;
    keys.press(Key::Space);
    clock.advance(1000);
    game::Tick(game);
    // Checks the stamp and not ShotsFired: no shot is in flight, so the magazine can refill within
    // this same tick. Firing has to be decided before that refill.
    EXPECT_EQ(state.LastShot, before);
}

TEST_F(GameFixture, ShipFrameChangesAtMostOncePerTickAfterMoreThan200ms)
{
    start(game::kDreadnaut);
    std::vector<int> frames;
    // Time since the last change runs 200, 201, then 150, 200, 201, then 1000 twice. Just 200 is
    // too soon, and a wait of 1000 still gives one frame, not several. After frame 3 comes 1.
    for (int ms : {200, 1, 150, 50, 1, 1000, 1000}) {
        clock.advance(ms);
        game::Tick(game);
        frames.push_back(state.ShipFrame);
    }
    EXPECT_EQ(frames, (std::vector<int> {1, 2, 2, 2, 3, 1, 2}));
}

TEST_F(GameFixture, AnimationStampIsAFreshReadingNotTheTickStart)
{
    start(game::kSpeeder);
    // Space is up, so no firing stamp takes a reading in between and the animation stamp is the
    // next one after the start of the tick.
    clock.advance(201);
    clock.stepPerReading = 7;
    game::Tick(game);
    EXPECT_EQ(state.LastAnim[0], state.TimeNow[0] + 7);
}

TEST_F(GameFixture, ElapsedTimesSurviveTheClockWrapping)
{
    clock.time = 0x7FFFFF00;
    start(game::kExecutioner);
    keys.press(Key::Space);
    // The time becomes 0x80000100, negative as a signed number, yet the difference is still 512
    // ms, enough both to fire and to animate. Comparing the two times directly would fail here.
    clock.advance(0x200); // crosses the sign boundary
    game::Tick(game);
    EXPECT_EQ(state.ShipFrame, 2);
    // The clock stands still between readings in this test, so the firing stamp equals the start
    // of the tick.
    EXPECT_EQ(state.LastShot, state.TimeNow[0]);
}

TEST_F(GameFixture, CheatPromptChangesNothing)
{
    start(game::kExecutioner);
    dialogs.answers = {"infinite shields"};
    keys.press(Key::PageUp);
    runTicks(1);
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_EQ(dialogs.prompts[0].prompt, "What cheat do you wish to use?");
    EXPECT_EQ(dialogs.prompts[0].title, "Cheater!!!");
    // The typed answer must have no effect: hull, shields and position are those of a fresh
    // Executioner.
    EXPECT_EQ(state.Player.Hull, 2500);
    EXPECT_EQ(state.Player.Shields, 500);
    EXPECT_EQ(state.Player.X, 176);
}

struct ArrowCase {
    Key key;
    int dx; // the direction of its step
    int dy;
};

class ArrowTaps : public GameFixture, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTaps, ATapMovesOneStepAndAHeldKeyOneStepEveryTick)
{
    const ArrowCase c = GetParam();
    start(game::kExecutioner); // ten pixels a step
    // From the starting Y of 413 a second step down would not fit. From 350 the four steps of this
    // test end at 310 or 390, inside the limits of 303 and 423.
    state.Player.Y = 350;      // room for three steps up or down
    keys.tap(c.key);
    runTicks(3);
    EXPECT_EQ(state.Player.X, 176 + 10 * c.dx) << "a tap between two ticks counts at the next one only";
    EXPECT_EQ(state.Player.Y, 350 + 10 * c.dy);
    keys.press(c.key);
    runTicks(3);
    // One step from the tap and three from the held key make 40 pixels.
    EXPECT_EQ(state.Player.X, 176 + 40 * c.dx);
    EXPECT_EQ(state.Player.Y, 350 + 40 * c.dy);
    keys.release(c.key);
    runTicks(1);
    EXPECT_EQ(state.Player.X, 176 + 40 * c.dx) << "released, it counts no more";
}

INSTANTIATE_TEST_SUITE_P(EveryArrow, ArrowTaps,
    ::testing::Values(ArrowCase {Key::Left, -1, 0}, ArrowCase {Key::Right, 1, 0}, ArrowCase {Key::Up, 0, -1},
        ArrowCase {Key::Down, 0, 1}));

TEST_F(GameFixture, EverySpaceTapFurtherApartThanTheFiringGapFires)
{
    start(game::kExecutioner);
    runTicks(6); // past the gap after the start
    // Fifteen taps stay below the magazine of 20. A shot flies for 21 ticks and the taps are 12
    // apart, so one is in flight throughout and the count is not reset midway.
    for (int tap = 1; tap <= 15; ++tap) {
        keys.tap(Key::Space);
        runTicks(1);
        EXPECT_EQ(state.ShotsFired, tap) << "the tap fires at the next tick";
        runTicks(11); // 240 ms between taps
        EXPECT_EQ(state.ShotsFired, tap) << "and not again";
    }
}

TEST_F(GameFixture, APageUpTapOpensThePromptOnce)
{
    start(game::kExecutioner);
    keys.tap(Key::PageUp);
    runTicks(5);
    EXPECT_EQ(dialogs.prompts.size(), 1u);
}

TEST_F(GameFixture, StarFieldCopiesMoveFivePixelsAndWrap)
{
    start(game::kExecutioner);
    struct Expect {
        int tick;
        int backY1;
        int backY2;
    };
    // The values after each tick.
    const Expect expected[] = {{1, 5, -483}, {97, 485, -3}, {98, -486, 2}, {99, -481, 7}, {196, 4, -484}};
    int done = 0;
    for (const Expect& e : expected) {
        // The table holds tick numbers from the start of the game, so just the difference to the
        // previous row is run.
        runTicks(e.tick - done);
        done = e.tick;
        EXPECT_EQ(state.BackY1, e.backY1) << "tick " << e.tick;
        EXPECT_EQ(state.BackY2, e.backY2) << "tick " << e.tick;
    }
}

TEST_F(GameFixture, StarFieldCopiesStay488Apart)
{
    start(game::kSpeeder);
    for (int i = 0; i < 1000; ++i) {
        runTicks(1);
        // Any other distance would leave a gap or an overlap between the two copies.
        ASSERT_EQ(std::abs(state.BackY1 - state.BackY2), 488);
        ASSERT_GE(std::min(state.BackY1, state.BackY2), -488);
        ASSERT_LE(std::max(state.BackY1, state.BackY2), 492);
    }
}

} // namespace
