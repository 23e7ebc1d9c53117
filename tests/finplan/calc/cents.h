// What a picture shows of a figure: whole cents.
#pragma once

#include <cmath>

namespace finplan_testing {

inline long long cents(double value) { return std::llround(value * 100.0); }

}  // namespace finplan_testing
