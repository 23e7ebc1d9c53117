/*
 * Stops a computation by throwing ArithmeticStop before an unusable number is returned.
 */
#include "fundbook/calc/arithmetic.h"

#include <cmath>

namespace fundbook::calc {

float stored(double value) {
    const auto single = static_cast<float>(value);
    // 1e39 fits a double but becomes infinity as a float; NaN also counts as Overflow here.
    if (!std::isfinite(single)) throw ArithmeticStop{ArithmeticFault::Overflow};
    return single;
}

double divided(double dividend, float divisor) {
    if (divisor == 0) throw ArithmeticStop{ArithmeticFault::DivisionByZero};
    return dividend / wide(divisor);
}

float finite(float value) {
    if (!std::isfinite(value)) throw ArithmeticStop{ArithmeticFault::Overflow};
    return value;
}

}  // namespace fundbook::calc
