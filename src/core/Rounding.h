#pragma once

#include <cmath>

namespace zel {

// A fraction to a whole number, to the nearest, halves to even: the program's one rounding.
// The default rounding mode of the floating-point environment rounds halves to even.
inline int roundEven(double value) {
    return int(std::nearbyint(value));
}

} // namespace zel
