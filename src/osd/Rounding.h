#pragma once

#include <cmath>
#include <cstdint>

namespace quintar {

// The integer nearest to v, ties to the even neighbour (2.5 -> 2, 3.5 -> 4). Values beyond
// the 32-bit range saturate instead of being undefined; NaN gives 0.
inline std::int32_t Nearest(double v) {
    const double r = std::nearbyint(v);
    if (std::isnan(r))
        return 0;
    if (r <= -2147483649.0)
        return INT32_MIN;
    if (r >= 2147483648.0)
        return INT32_MAX;
    return static_cast<std::int32_t>(r);
}

// v / 2 truncated toward zero.
inline std::int32_t Half(std::int32_t v) {
    return v / 2;
}

} // namespace quintar
