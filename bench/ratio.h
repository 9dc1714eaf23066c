#pragma once

// Benchmarks that are measured against a reference in the same run: the
// report prints each one's time as a multiple of its reference's.

#include <string>
#include <vector>

namespace bench {

struct Ratio {
    std::string measured;
    std::string reference;
    double target; // the measured time may be at most this multiple
};

std::vector<Ratio>& Ratios();

} // namespace bench
