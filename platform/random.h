#pragma once

// The pseudo-random source that enemy positions, bonuses and the enemy speed
// sequence draw from.

#include <cstdint>

namespace platform {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A draw in [0, 1).
    virtual double next() = 0;
    // Starts the sequence afresh from the time of day.
    virtual void reseedFromTimeOfDay() = 0;
};

// A 64-bit generator (xoshiro256**) seeded from seconds since midnight with their
// fraction. Two seeds that differ in any bit give unrelated sequences.
class TimeSeededRandom final : public RandomSource {
public:
    TimeSeededRandom();
    double next() override;
    void reseedFromTimeOfDay() override;

    // Starts afresh from this time of day alone.
    void seed(double secondsSinceMidnight);
    // Re-seeds from this time of day mixed with where the sequence stands: a
    // game re-seeds several times within one tick, and two re-seeds in the
    // same instant must not replay the same numbers.
    void reseed(double secondsSinceMidnight);

private:
    std::uint64_t m_state[4] = {};
};

} // namespace platform
