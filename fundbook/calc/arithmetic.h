// The precision rule of every fundbook figure: a formula is worked out in double
// precision and stored in single, one stored value at a time. A stored value that is
// not finite, or a zero divisor, stops the computation; the computation records the
// fault at the row where it happened and hands back what it had.
#pragma once

#include <optional>

#include "screenkit/text/arithmetic_fault.h"

namespace fundbook::calc {

// Only Overflow and DivisionByZero arise here: no figure is raised to a real power.
using screenkit::ArithmeticFault;
using screenkit::faultName;

// A figure, or the fault that stopped it.
template <typename T>
struct Computed {
    T value{};
    std::optional<ArithmeticFault> fault;
};

// The helpers of the computations. They throw ArithmeticStop, which each computation
// catches and turns into a recorded fault: it never leaves calc/.
struct ArithmeticStop {
    ArithmeticFault fault;
};

inline double wide(float value) { return static_cast<double>(value); }
// A formula's result stored in single precision.
float stored(double value);
double divided(double dividend, float divisor);
// A figure read from the portfolio that is about to be shown.
float finite(float value);

}  // namespace fundbook::calc
