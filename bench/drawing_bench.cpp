// The cost of the frame: a full-field copy against memcpy of the same bytes,
// and one tick of the game.

#include "bench/ratio.h"
#include "game/game.h"
#include "game/startgame.h"
#include "game/tick.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using platform::Surface;

const bool registered = [] {
    bench::Ratios().push_back({"BM_FullFieldSrcCopy", "BM_FullFieldMemcpy", 1.5});
    bench::Ratios().push_back({"BM_TickFullLoad", "BM_TickBytesMemcpy", 3.0});
    return true;
}();

void BM_FullFieldMemcpy(benchmark::State& state)
{
    const Surface from(407, 488, platform::kWhite);
    Surface to(407, 488);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), sizeof(platform::Pixel) * 407 * 488);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 407 * 488 * 4);
}
BENCHMARK(BM_FullFieldMemcpy);

void BM_FullFieldSrcCopy(benchmark::State& state)
{
    const Surface from(407, 488, platform::kWhite);
    Surface to(407, 488);
    for (auto _ : state) {
        platform::BitBlt(to, 0, 0, 407, 488, from, 0, 0, platform::RasterOp::SrcCopy);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 407 * 488 * 4);
}
BENCHMARK(BM_FullFieldSrcCopy);

class StillKeys final : public platform::KeyState {
public:
    bool pressed(platform::Key key) override { return key == platform::Key::Left || key == platform::Key::Space; }
    void setLatching(bool) override {}
};

class SteppingClock final : public platform::Clock {
public:
    std::int32_t now() override { return m_time += 7; }

private:
    std::int32_t m_time = 0;
};

class SilentDialogs final : public platform::Dialogs {
public:
    void message(const std::string&, const std::string&, platform::MessageIcon) override {}
    std::string prompt(const std::string&, const std::string&) override { return {}; }
};

class SilentSound final : public platform::SoundPlayer {
public:
    void play(const std::filesystem::path&) override {}
    void silence() override {}
};

class ManualTimer final : public platform::Timer {
public:
    void setEnabled(bool on) override { m_on = on; }
    bool isEnabled() const override { return m_on; }

private:
    bool m_on = false;
};

// A game on silent services, for ticking as fast as the machine allows.
struct BenchGame {
    BenchGame()
    {
        gameState.ShipType = game::kDreadnaut;
        game::StartGame(g);
    }

    const assets::GamePictures pictures = assets::DrawGamePictures();
    StillKeys keys;
    SteppingClock clock;
    platform::TimeSeededRandom random;
    SilentDialogs dialogs;
    SilentSound sound;
    ManualTimer timer;
    game::GameState gameState;
    game::Game g {gameState, game::Services {clock, keys, random, dialogs, sound, {}}, timer, pictures};
};

void BM_Tick(benchmark::State& state)
{
    BenchGame bench;
    for (auto _ : state) {
        game::Tick(bench.g);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Tick);

// The heaviest frame the game can draw: five enemies, a full Dreadnaut
// magazine in flight and ten explosions, restored before every tick.
void BM_TickFullLoad(benchmark::State& state)
{
    BenchGame bench;
    game::GameState loaded = bench.gameState;
    for (int i = 0; i < game::kEnemiesInPlay; ++i)
        loaded.Enemies[static_cast<std::size_t>(i)] = {70 * i, 60 * i, 1e9, 1e9, 0, 0, 0, true, 1};
    loaded.ShotsFired = loaded.ShotCapacity;
    for (int i = 1; i <= loaded.ShotCapacity; ++i)
        loaded.Shots[static_cast<std::size_t>(i)] = {(i * 37) % 397, 420 - 9 * i, true};
    for (int i = 1; i <= 10; ++i)
        loaded.Explosions[static_cast<std::size_t>(i)] = {(i * 41) % 356, 30 * i, 1, true};
    for (auto _ : state) {
        bench.gameState = loaded;
        game::Tick(bench.g);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TickFullLoad);

// memcpy of the bytes that frame moves: three full-field copies (two of
// the star field, one to the screen), two passes of every sprite, and the
// shots panel cleared and filled.
void BM_TickBytesMemcpy(benchmark::State& state)
{
    constexpr std::size_t field = 407 * 488;
    constexpr std::size_t pixels = 3 * field + 2 * 2 * 102 * 64 + 2 * 5 * 62 * 38 + 2 * 40 * 10 * 10
        + 2 * 10 * 51 * 53 + 111 * 44 + 2 * 40 * 10 * 10;
    std::vector<platform::Pixel> from(pixels, platform::kWhite);
    std::vector<platform::Pixel> to(pixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixels * sizeof(platform::Pixel));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TickBytesMemcpy);

} // namespace
