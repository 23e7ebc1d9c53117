// A number printed on the screen without a picture, as print shows it.
#pragma once

#include <cstdint>

#include "screenkit/console/console.h"

namespace screenkit {

// numberToText followed by one blank.
void printNumber(Console& console, float value);
void printNumber(Console& console, double value);
void printNumber(Console& console, std::int16_t value);

}  // namespace screenkit
