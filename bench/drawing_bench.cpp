// The cost of the frame: a full-field copy against memcpy of the same bytes,
// and one tick of the game.

#include "bench/ratio.h"
#include "game/game.h"
#include "game/startgame.h"
#include "game/tick.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using platform::Surface;

const bool registered = [] {
    bench::Ratios().push_back({"BM_FullFieldSrcCopy", "BM_FullFieldMemcpy", 1.5});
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
    bool isDown(platform::Key key) const override { return key == platform::Key::Left || key == platform::Key::Space; }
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

class ManualTimer final : public platform::Timer {
public:
    void setEnabled(bool on) override { m_on = on; }
    bool isEnabled() const override { return m_on; }

private:
    bool m_on = false;
};

void BM_Tick(benchmark::State& state)
{
    const assets::GamePictures pictures = assets::DrawGamePictures();
    StillKeys keys;
    SteppingClock clock;
    platform::TimeSeededRandom random;
    SilentDialogs dialogs;
    ManualTimer timer;
    game::GameState gameState;
    game::Game g {gameState, game::Services {clock, keys, random, dialogs, {}}, timer, pictures, {}};
    gameState.ShipType = game::kDreadnaut;
    game::StartGame(g);
    for (auto _ : state) {
        game::Tick(g);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Tick);

} // namespace
