// The number text of an earlier version, kept as the exact reference the fast conversion
// is compared with: it expands every value to all digits of its binary value through
// std::to_chars and rounds the digit string, which is slow but plainly right.
#pragma once

#include <string>

#include "screenkit/text/number_text.h"

namespace number_text_reference {

// numberToText of a double (16, 'D') or of a single widened to double (7, 'E').
std::string numberTextSlowly(double value, int significant, char letter);

// One numeric field of a picture; `single` picks the exponent form's precision.
std::string formatNumberSlowly(const screenkit::PictureNumberField& field, double value, bool single);

// A number as the data files hold it.
std::string fileNumberTextSlowly(float value);

}  // namespace number_text_reference
