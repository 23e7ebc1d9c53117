// How a computation says that its arithmetic failed, and where.
#pragma once

#include <cmath>
#include <optional>

namespace finplan::calc {

enum class ArithmeticFault {
    Overflow,           // a figure past the range of its precision
    DivisionByZero,
    NoRealValue,        // a logarithm of a negative, a negative base under a real power
    YearsPastCounting,  // a single counts whole years only up to 2^24
};

// The first row the computation could not give, counted as its table counts years;
// every row before it was computed.
struct CalculationError {
    ArithmeticFault fault = ArithmeticFault::Overflow;
    float year = 0;
    friend bool operator==(const CalculationError&, const CalculationError&) = default;
};

// A year loop on a single counter that got here would never end.
inline constexpr float LastCountableYear = 16777216.0f;

// What went wrong when a figure is an infinity or a NaN; nothing when it is a number.
inline std::optional<ArithmeticFault> faultOf(double value) {
    if (std::isnan(value)) return ArithmeticFault::NoRealValue;
    if (std::isinf(value)) return ArithmeticFault::Overflow;
    return std::nullopt;
}

}  // namespace finplan::calc
