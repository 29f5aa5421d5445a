// Integer sums that stop at the limits of int instead of wrapping: scores and counters come back from the
// store, and one saved at INT_MAX must survive its next increment.
#pragma once

#include <cstdint>
#include <limits>

inline int ClampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

inline int AddClamped(int a, int64_t b) {
    return ClampToInt(int64_t{a} + b);
}
