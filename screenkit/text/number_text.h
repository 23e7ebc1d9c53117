// Numbers written as text: numberToText's form, a picture's numeric field and the data
// files' form. Each rounds the value's exact binary value half up, with integer arithmetic
// and no intermediate strings, so that a report line or a whole save stays cheap.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace screenkit {

// One numeric field of a picture.
struct PictureNumberField {
    int positions = 0;  // before the point: the #, the commas and the two of $$
    int decimals = 0;
    bool point = false;
    bool commas = false;
    bool dollar = false;
};

// numberToText's form: a blank or "-", then 7 significant digits for a single ("E" in the
// exponent form), 16 for a double ("D"). Infinity and NaN give "%INF", "%-INF", "%NAN".
void appendNumberText(std::string& out, float value);
void appendNumberText(std::string& out, double value);

// A value through one numeric field: 16 significant digits, then the field's decimals, both
// half up. `single` picks the exponent form of a value far too wide for the field.
void appendPictureNumber(std::string& out, const PictureNumberField& field, double value, bool single);

// The data files' form: numberToText of a single without its leading blank, and 0 for
// zero of either sign.
void appendFileNumber(std::string& out, float value);

// A figure as a script writes one: a minus sign first when `takesMinus`, digits, and at
// most one point with digits on both sides ("12", "-0.5"; not ".5", "3.", "1.2.3").
bool isPlainFigureText(std::string_view text, bool takesMinus);
// A plain figure (minus sign allowed) rounded once to the nearest single, so that the
// shortest text of a single reads back to exactly that single; nothing for any other
// text or a figure beyond single precision.
std::optional<float> exactFigureFromText(std::string_view text);
// The shortest plain figure that exactFigureFromText reads back to the same single, sign
// of zero included ("-0"); no exponent: the fewest characters and, of those, the fewest
// significant digits (3.4028231E+38 is 340282300000000000000000000000000000000). Callers
// keep infinity and NaN away.
std::string shortestFigure(float value);

}  // namespace screenkit
