#pragma once

// Waiting for something that a program or server does in its own time.

#include <chrono>
#include <thread>

namespace testing_support {

// Asks every period until the answer is yes, for up to timeout; whether it
// was. The first ask comes at once, the last no sooner than timeout.
template <typename Yes>
bool Eventually(std::chrono::milliseconds timeout, std::chrono::milliseconds period, Yes&& yes)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (yes())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(period);
    }
}

} // namespace testing_support
