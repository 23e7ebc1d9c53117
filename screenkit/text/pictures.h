// Number pictures and the plain conversions between numbers and text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace screenkit {

// A value for a picture field: single, double, or a text for a text field.
using PictureValue = std::variant<float, double, std::string>;

// Values are taken in order by the fields; the picture starts again while values remain.
// A single shows its binary value's digits (widened to double). A value more than four
// positions too wide is shown as "%" and numberToText's exponent form without the blank
// (7 digits and "E" for a single, 16 and "D" for a double; no dollar sign). Infinity and
// NaN, which callers must stop with checkFinite, come out as "%INF", "%-INF", "%NAN".
// A text given to a numeric field is read with textToNumber; a number given to a text
// field is shown as numberToText writes it.
std::string formatPicture(std::string_view picture, std::initializer_list<PictureValue> values);
std::string formatPicture(std::string_view picture, std::span<const PictureValue> values);

// A value as a numeric field of `decimals` places rounds it, written plainly: "-" for
// a negative value, the integer digits (0 when none), the point and the places; no
// blanks, no "$", no thousands separators, no width limit. Callers keep infinity and
// NaN away, as from formatPicture.
std::string plainDecimal(double value, int decimals);

// 7 significant digits for a single, 16 for a double; a leading blank for non-negative values.
std::string numberToText(float value);
std::string numberToText(double value);
std::string numberToText(std::int16_t value);

double textToNumber(std::string_view text);

}  // namespace screenkit
