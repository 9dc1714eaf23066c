#include "game/speedsequence.h"

#include <cmath>
#include <vector>

namespace game {

SequenceSetUp SetUpSequence(std::int32_t size)
{
    // The distinct prime factors, ascending: a divisor that divides is kept
    // for the next pass, so each one found is prime.
    std::vector<std::int32_t> factors;
    std::int32_t remaining = size;
    std::int32_t divisor = 2;
    while (remaining >= divisor) {
        if (remaining % divisor != 0) {
            ++divisor;
        } else {
            if (factors.empty() || factors.back() != divisor)
                factors.push_back(divisor);
            remaining /= divisor;
        }
    }

    std::int32_t product = 1;
    for (std::int32_t p : factors)
        product *= p;
    if (size % 4 == 0)
        product *= 2;

    SequenceSetUp setUp;
    setUp.Multiplier = product + 1;
    // Search down from two thirds of the size for a value that no factor
    // divides; the multiplier is tested only together with a factor.
    setUp.Increment = static_cast<std::int32_t>(std::floor(size * 0.66));
    for (;;) {
        bool found = false;
        for (std::int32_t p : factors) {
            if (setUp.Increment % p == 0 || setUp.Increment % setUp.Multiplier == 0)
                found = true;
        }
        if (!found)
            break;
        --setUp.Increment;
    }
    return setUp;
}

std::int16_t NoRepeatRandom(SpeedSequence& sequence, platform::RandomSource& random, std::int16_t low, std::int16_t high)
{
    // Sizes up to 65536 (the widest 16-bit range) are worked in 32 and 64
    // bits, so every range the arguments can give runs its full period.
    const std::int32_t size = std::int32_t {high} - low + 1;
    if (size < 1)
        return low;
    if (size != sequence.RangeSize) {
        const SequenceSetUp setUp = SetUpSequence(size);
        sequence.RangeSize = size;
        sequence.Multiplier = setUp.Multiplier;
        sequence.Increment = setUp.Increment;
        random.reseedFromTimeOfDay();
        // Rounded half to even: the sequence starts from position 0 or 1.
        sequence.Current = random.next() > 0.5 ? 1 : 0;
    }
    sequence.Current = static_cast<std::int32_t>(
        (std::int64_t {sequence.Multiplier} * sequence.Current + sequence.Increment) % sequence.RangeSize);
    return static_cast<std::int16_t>(low + sequence.Current);
}

} // namespace game
