// Number pictures and the plain conversions between numbers and text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "screenkit/console.h"

namespace screenkit {

// A value for a picture field: single, double, or a text for a text field.
using PictureValue = std::variant<float, double, std::string>;

std::string formatPicture(std::string_view picture, std::initializer_list<PictureValue> values);

// 7 significant digits for a single, 16 for a double; a leading blank for non-negative values.
std::string numberToText(float value);
std::string numberToText(double value);
std::string numberToText(std::int16_t value);

double textToNumber(std::string_view text);

// print of a number without a picture: numberToText followed by one blank.
void printNumber(Console& console, float value);
void printNumber(Console& console, double value);
void printNumber(Console& console, std::int16_t value);

}  // namespace screenkit
