/*
 * Spreads a time of day over four state words with splitMix, then steps them by shifts and xors on
 * each draw; nothing locks, so threads must not share an object unguarded.
 */
#include "platform/random.h"

#include <QTime>

#include <bit>

namespace platform {

namespace {

std::uint64_t splitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be 1 to 63; 0 would shift right by 64, which is undefined.
constexpr std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

TimeSeededRandom::TimeSeededRandom()
{
    reseedFromTimeOfDay();
}

void TimeSeededRandom::seed(double secondsSinceMidnight)
{
    std::uint64_t x = std::bit_cast<std::uint64_t>(secondsSinceMidnight);
    for (auto& word : m_state)
        word = splitMix(x);
}

void TimeSeededRandom::reseed(double secondsSinceMidnight)
{
    // During construction m_state is still all zero, so the time alone decides the sequence; later
    // calls mix in the old state.
    std::uint64_t x = std::bit_cast<std::uint64_t>(secondsSinceMidnight) ^ m_state[0] ^ rotl(m_state[3], 29);
    for (auto& word : m_state)
        word = splitMix(x);
}

void TimeSeededRandom::reseedFromTimeOfDay()
{
    reseed(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
}

double TimeSeededRandom::next()
{
    const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    // Saved now because m_state[1] changes before t is used.
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    // The top 53 bits make a double in [0, 1) with every value equally likely.
    return static_cast<double>(result >> 11) * 0x1.0p-53;
}

} // namespace platform
