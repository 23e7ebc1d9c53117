// What made a computation's figure leave the finite numbers. Both programs' computations
// record it, and the command line names it; it draws nothing and needs no console.
#pragma once

namespace screenkit {

enum class ArithmeticFault {
    Overflow,        // a figure too large, or a count past what a single can count
    DivisionByZero,  // a divisor of 0
    NegativeBase,    // a negative base under a real (not whole) power
};

// For messages: "overflow", "division by zero", "negative base under a real power".
constexpr const char* faultName(ArithmeticFault fault) {
    switch (fault) {
        case ArithmeticFault::DivisionByZero: return "division by zero";
        case ArithmeticFault::NegativeBase: return "negative base under a real power";
        case ArithmeticFault::Overflow: break;
    }
    return "overflow";
}

}  // namespace screenkit
