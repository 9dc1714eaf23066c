// A long run of the game on random keys and settings, with the invariants
// that must hold after every tick. MORVELLA_SOAK_TICKS sets the length (a
// million for a real soak); the default keeps the test run short.

#include "tests/game/fakescorekeeper.h"
#include "tests/game/gamefixture.h"

#include "game/ships.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

using platform::Key;

// A random source that re-seeds from a fake time of day, so the whole run
// repeats exactly.
class SeededRandom final : public platform::RandomSource {
public:
    double next() override { return m_random.next(); }
    void reseedFromTimeOfDay() override { m_random.seed(++m_reseeds * 0.02); }

private:
    platform::TimeSeededRandom m_random;
    long m_reseeds = 0;
};

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

long SoakTicks()
{
    const char* ticks = std::getenv("MORVELLA_SOAK_TICKS");
    return ticks ? std::strtol(ticks, nullptr, 10) : 50000;
}

TEST(Soak, InvariantsHoldOnEveryTick)
{
    testing_support::FakeClock clock;
    testing_support::FakeKeys keys;
    SeededRandom random;
    testing_support::FakeDialogs dialogs;
    testing_support::FakeSound sound;
    testing_support::FakeTimer timer;
    testing_support::TempFolder folder;
    testing_support::FakeScoreKeeper keeper;
    game::GameState state;
    const assets::GamePictures pictures = testing_support::TracerPictures();
    game::Game g {state, game::Services {clock, keys, random, dialogs, sound, folder.path()}, timer, pictures};
    g.scores = &keeper;

    std::mt19937 chance(20261227);
    auto coin = [&](int percent) { return static_cast<int>(chance() % 100) < percent; };
    const game::GameState untouched;
    const long ticks = SoakTicks();
    long residentAfterWarmUp = 0;
    int games = 0;

    for (long tick = 0; tick < ticks; ++tick) {
        if (!timer.enabled) {
            // A new game, with new settings, whenever the last one ended.
            state.ShipType = static_cast<std::int16_t>(chance() % 3);
            state.PlayerCollisions = coin(70);
            state.EnemyCollisions = coin(30);
            state.SoundOn = coin(50);
            state.StartLevel = static_cast<std::int16_t>(chance() % 22);
            game::StartGame(g);
            ++games;
        }
        for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space}) {
            if (coin(10)) {
                if (keys.down[platform::KeyIndex(key)])
                    keys.release(key);
                else
                    keys.press(key);
            }
        }
        keys.release(Key::PageUp);
        if (coin(1))
            keys.press(Key::PageUp);
        clock.advance(static_cast<std::int32_t>(15 + chance() % 11));
        game::Tick(g);
        sound.played.clear();
        dialogs.messages.clear();
        dialogs.prompts.clear();

        ASSERT_GE(state.ShotsFired, 0) << "tick " << tick;
        ASSERT_LE(state.ShotsFired, state.ShotCapacity) << "tick " << tick;
        ASSERT_EQ(state.BackY1 - state.BackY2 == 488 || state.BackY2 - state.BackY1 == 488, true) << "tick " << tick;
        for (std::size_t i = game::kEnemiesInPlay; i < state.Enemies.size(); ++i) {
            ASSERT_EQ(state.Enemies[i].Active, untouched.Enemies[i].Active) << "slot " << i;
            ASSERT_EQ(state.Enemies[i].Y, untouched.Enemies[i].Y) << "slot " << i;
        }
        ASSERT_FALSE(state.Explosions[0].Active) << "tick " << tick;
        ASSERT_GE(state.ExplosionIndex, 0);
        ASSERT_LE(state.ExplosionIndex, 10);
        const game::ShipSpec& ship = game::kShips[static_cast<std::size_t>(state.ShipType)];
        ASSERT_GE(state.Player.X, 0);
        ASSERT_LE(state.Player.X + ship.width, 407);
        ASSERT_LT(state.Player.Y + ship.height, 488);
        if (tick == ticks / 10)
            residentAfterWarmUp = ResidentKb();
    }
    EXPECT_GT(games, 1) << "the settings let games end";
    // Nothing grows with the ticks: every surface and slot exists from the start.
    EXPECT_LT(ResidentKb() - residentAfterWarmUp, 4096);
}

} // namespace
