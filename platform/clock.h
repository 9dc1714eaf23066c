#pragma once

// The millisecond clock that animation and fire timing read.

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, as a 32-bit signed reading that wraps.
    virtual std::int32_t now() = 0;
};

// Elapsed time between two readings by 32-bit subtraction. Done on unsigned
// values so that it stays defined, and right, when the clock crosses the sign
// boundary or wraps between the two readings.
constexpr std::int32_t elapsedMs(std::int32_t later, std::int32_t earlier)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(later) - static_cast<std::uint32_t>(earlier));
}

// The machine's monotonic clock.
class SystemClock final : public Clock {
public:
    std::int32_t now() override;
};

} // namespace platform
