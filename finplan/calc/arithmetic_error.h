// How a computation reports the arithmetic that left the finite numbers: what went
// wrong and at which row, with every row before it computed. The screens raise it as
// an overflow at the same moment the row would have been shown.
#pragma once

#include <cmath>
#include <optional>

#include "screenkit/text/arithmetic_fault.h"

namespace finplan {

using screenkit::ArithmeticFault;

struct ArithmeticError {
    ArithmeticFault fault = ArithmeticFault::Overflow;
    int row = 0;  // what it counts is each result's to say
    friend bool operator==(const ArithmeticError&, const ArithmeticError&) = default;
};

// A single counts whole numbers only up to 2^24: a counter that got there would stay
// there, so a table that long ends with an overflow at that row.
inline constexpr float LastCountableRow = 16777216.0f;

// Notes the first operation that can leave the finite numbers, so that a figure found
// not finite can tell why. The figures are those of the plain operations, bit for bit;
// whether there is an error at all is decided by the figures alone.
struct FaultWatch {
    std::optional<ArithmeticFault> cause;

    double power(double base, double exponent) {
        if (base < 0 && exponent != std::trunc(exponent)) note(ArithmeticFault::NegativeBase);
        return std::pow(base, exponent);
    }
    double divide(double dividend, double divisor) {
        if (divisor == 0) note(ArithmeticFault::DivisionByZero);
        return dividend / divisor;
    }
    // The fault behind a figure that is not finite; nothing noted means it grew too large.
    ArithmeticFault fault() const { return cause.value_or(ArithmeticFault::Overflow); }

private:
    void note(ArithmeticFault fault) {
        if (!cause) cause = fault;
    }
};

// Any figure that is not finite makes the error; all finite, none.
template <typename... Figures>
std::optional<ArithmeticFault> faultIn(const FaultWatch& watch, Figures... figures) {
    if ((std::isfinite(figures) && ...)) return std::nullopt;
    return watch.fault();
}

}  // namespace finplan
