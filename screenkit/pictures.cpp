#include "screenkit/pictures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace screenkit {

namespace {

// A non-negative decimal number 0.d1 d2 ... dn x 10^pointPos, without trailing zeros.
// Zero has no digits.
struct Decimal {
    std::string digits;
    int pointPos = 0;
};

void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.pointPos = 0;
}

// Enough significant digits to hold every digit of |value| exactly: a binary value with f
// fractional bits has f decimal places, so asking for more costs time and shows only zeros.
int exactPrecision(double magnitude) {
    int exponent = 0;
    const double mantissa = std::frexp(magnitude, &exponent);  // magnitude = mantissa x 2^exponent
    auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    int fractionBits = 53 - exponent;
    while (fractionBits > 0 && (bits & 1) == 0) {
        bits >>= 1;
        --fractionBits;
    }
    // Digits before the point (at most), plus one per fractional bit.
    const int integerDigits = static_cast<int>(std::ceil(exponent * 0.30103)) + 1;
    const int digits = integerDigits + std::max(fractionBits, 0);
    return std::clamp(digits + 2, 20, 800);
}

// The exact decimal expansion of |value|. glibc's to_chars prints every digit of the binary
// value exactly when asked for enough of them.
Decimal exactDecimal(double value) {
    Decimal d;
    const double magnitude = std::fabs(value);
    if (magnitude == 0) return d;
    char buffer[1024];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                      exactPrecision(magnitude));
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto e = text.find('e');
    d.digits.push_back(text[0]);
    for (std::size_t i = 2; i < e; ++i) d.digits.push_back(text[i]);
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    d.pointPos = exponent + 1;
    stripTrailingZeros(d);
    return d;
}

// Keeps the first `keep` digits, rounding half up on the digit after them.
void roundAt(Decimal& d, int keep) {
    if (keep < 0) {
        d = {};
        return;
    }
    if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    stripTrailingZeros(d);
}

void roundSignificant(Decimal& d, int significant) { roundAt(d, significant); }

void roundDecimals(Decimal& d, int decimals) {
    if (d.digits.empty()) return;
    roundAt(d, d.pointPos + decimals);
}

// The digit at an index of `digits`; positions outside the significant digits are 0.
char digitAt(const Decimal& d, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= d.digits.size()) return '0';
    return d.digits[static_cast<std::size_t>(index)];
}

std::string exponentText(int exponent) {
    std::string text = exponent < 0 ? "-" : "+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) text.push_back('0');
    text += std::to_string(magnitude);
    return text;
}

// d1[.d2...dn] letter sign exponent, of a value already rounded to its significant digits.
std::string exponentForm(const Decimal& d, char letter) {
    if (d.digits.empty()) return std::string("0") + letter + "+00";
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    text.push_back(letter);
    text += exponentText(d.pointPos - 1);
    return text;
}

std::string nonFiniteText(double value) {
    if (std::isnan(value)) return "%NAN";
    return value < 0 ? "%-INF" : "%INF";
}

std::string numberText(double value, int significant, char letter) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    Decimal d = exactDecimal(value);
    roundSignificant(d, significant);
    std::string text = value < 0 ? "-" : " ";
    if (d.digits.empty()) return text + "0";
    const int n = static_cast<int>(d.digits.size());
    const int e = d.pointPos - n;  // |value| = d1...dn x 10^e
    if (std::abs(e) <= significant && n + e <= significant) {
        if (d.pointPos >= n) {
            text += d.digits + std::string(static_cast<std::size_t>(d.pointPos - n), '0');
        } else if (d.pointPos > 0) {
            text += d.digits.substr(0, static_cast<std::size_t>(d.pointPos)) + "." +
                    d.digits.substr(static_cast<std::size_t>(d.pointPos));
        } else {
            text += "." + std::string(static_cast<std::size_t>(-d.pointPos), '0') + d.digits;
        }
        return text;
    }
    return text + exponentForm(d, letter);
}

// One numeric field of a picture.
struct NumericField {
    int positions = 0;  // before the point: the #, the commas and the two of $$
    int decimals = 0;
    bool point = false;
    bool commas = false;
    bool dollar = false;
};

// The digits of a finite value as a field of `decimals` places shows them: 16
// significant digits of its exact binary value, rounded half up to the places.
struct FieldDigits {
    bool negative = false;
    std::string integer;  // empty when the integer part is 0
    std::string fraction;
};

FieldDigits fieldDigits(double value, int decimals) {
    FieldDigits digits;
    digits.negative = value < 0;
    Decimal d = exactDecimal(value);
    roundSignificant(d, 16);
    roundDecimals(d, decimals);
    for (int i = 0; i < d.pointPos; ++i) digits.integer.push_back(digitAt(d, i));
    for (int j = 0; j < decimals; ++j) digits.fraction.push_back(digitAt(d, d.pointPos + j));
    return digits;
}

// A number as a field shows it. A single keeps its own exponent letter and 7 digits in
// the exponent form of a far too wide value, a double "D" and 16 digits, as numberToText.
std::string formatNumber(const NumericField& field, double value, bool single) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    const FieldDigits digits = fieldDigits(value, field.decimals);
    const bool negative = digits.negative;
    std::string integer = digits.integer;
    if (field.commas && integer.size() > 3) {
        std::string grouped;
        const std::size_t lead = integer.size() % 3 == 0 ? 3 : integer.size() % 3;
        grouped = integer.substr(0, lead);
        for (std::size_t i = lead; i < integer.size(); i += 3) grouped += "," + integer.substr(i, 3);
        integer = grouped;
    }
    std::string prefix = std::string(negative ? "-" : "") + (field.dollar ? "$" : "");
    std::string body = prefix + integer;
    if (integer.empty() && static_cast<int>(body.size()) < field.positions) body += "0";

    const std::string fraction = field.point ? "." + digits.fraction : "";

    const int needed = static_cast<int>(body.size());
    if (needed <= field.positions) {
        return std::string(static_cast<std::size_t>(field.positions - needed), ' ') + body + fraction;
    }
    if (needed - field.positions <= 4) return "%" + body + fraction;
    Decimal mantissa = exactDecimal(value);
    roundSignificant(mantissa, single ? 7 : 16);
    return std::string("%") + (negative ? "-" : "") + exponentForm(mantissa, single ? 'E' : 'D');
}

std::string formatText(std::size_t width, std::string text) {
    text.resize(width, ' ');
    return text;
}

// Length of a text field starting at `at` ("\", blanks, "\"), or 0 when none starts there.
std::size_t textFieldWidth(std::string_view picture, std::size_t at) {
    if (picture[at] != '\\') return 0;
    std::size_t end = at + 1;
    while (end < picture.size() && picture[end] == ' ') ++end;
    if (end < picture.size() && picture[end] == '\\') return end - at + 1;
    return 0;
}

bool numericFieldStarts(std::string_view picture, std::size_t at) {
    const char ch = picture[at];
    if (ch == '#') return true;
    const bool next = at + 1 < picture.size();
    if (ch == '$') return next && picture[at + 1] == '$';
    if (ch == '.') return next && picture[at + 1] == '#';
    return false;
}

// Reads a numeric field starting at `at`; `at` moves past it.
NumericField readNumericField(std::string_view picture, std::size_t& at) {
    NumericField field;
    if (picture[at] == '$') {
        field.dollar = true;
        field.positions = 2;
        at += 2;
    }
    while (at < picture.size()) {
        const char ch = picture[at];
        if (ch == '#') {
            ++field.positions;
        } else if (ch == ',' && at + 1 < picture.size() &&
                   (picture[at + 1] == '#' || picture[at + 1] == ',' || picture[at + 1] == '.')) {
            // A comma counts only inside the field; one standing after it is a literal.
            ++field.positions;
            field.commas = true;
        } else {
            break;
        }
        ++at;
    }
    if (at < picture.size() && picture[at] == '.') {
        field.point = true;
        ++at;
        while (at < picture.size() && picture[at] == '#') {
            ++field.decimals;
            ++at;
        }
    }
    return field;
}

bool hasField(std::string_view picture) {
    for (std::size_t i = 0; i < picture.size(); ++i)
        if (numericFieldStarts(picture, i) || textFieldWidth(picture, i) > 0) return true;
    return false;
}

}  // namespace

std::string formatPicture(std::string_view picture, std::initializer_list<PictureValue> values) {
    return formatPicture(picture, std::span<const PictureValue>(values.begin(), values.size()));
}

std::string formatPicture(std::string_view picture, std::span<const PictureValue> values) {
    std::string out;
    // A picture without fields cannot take values; it is copied once.
    if (!hasField(picture)) return std::string(picture);
    auto next = values.begin();
    std::size_t at = 0;
    for (;;) {
        if (at == picture.size()) {
            if (next == values.end()) break;
            at = 0;  // values remain: the picture starts again
        }
        const std::size_t textWidth = textFieldWidth(picture, at);
        const bool numeric = textWidth == 0 && numericFieldStarts(picture, at);
        if (textWidth == 0 && !numeric) {
            out.push_back(picture[at++]);
            continue;
        }
        if (next == values.end()) break;
        const PictureValue& value = *next++;
        if (numeric) {
            const NumericField field = readNumericField(picture, at);
            // A text given to a numeric field is read as a number, as textToNumber reads it.
            if (const auto* f = std::get_if<float>(&value)) out += formatNumber(field, static_cast<double>(*f), true);
            else if (const auto* v = std::get_if<double>(&value)) out += formatNumber(field, *v, false);
            else out += formatNumber(field, textToNumber(std::get<std::string>(value)), false);
        } else {
            at += textWidth;
            // A number given to a text field is shown as numberToText writes it.
            if (const auto* f = std::get_if<float>(&value)) out += formatText(textWidth, numberToText(*f));
            else if (const auto* v = std::get_if<double>(&value)) out += formatText(textWidth, numberToText(*v));
            else out += formatText(textWidth, std::get<std::string>(value));
        }
    }
    return out;
}

std::string plainDecimal(double value, int decimals) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    const FieldDigits digits = fieldDigits(value, decimals);
    std::string text = std::string(digits.negative ? "-" : "") + (digits.integer.empty() ? "0" : digits.integer);
    if (decimals > 0) text += "." + digits.fraction;
    return text;
}

std::string numberToText(float value) { return numberText(static_cast<double>(value), 7, 'E'); }

std::string numberToText(double value) { return numberText(value, 16, 'D'); }

std::string numberToText(std::int16_t value) {
    return (value < 0 ? "" : " ") + std::to_string(value);
}

double textToNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';

    // What can continue the number is gathered into a plain form that from_chars reads.
    std::string plain;
    bool anyDigit = false;
    int integerDigits = 0;  // significant digits before the point, for an out-of-range value
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        if (integerDigits > 0 || text[at] != '0') ++integerDigits;
        plain.push_back(text[at++]);
        anyDigit = true;
    }
    if (at < text.size() && text[at] == '.') {
        plain.push_back(text[at++]);
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            plain.push_back(text[at++]);
            anyDigit = true;
        }
    }
    if (!anyDigit) return 0.0;
    if (plain.front() == '.') plain.insert(plain.begin(), '0');
    if (plain.back() == '.') plain.pop_back();
    if (at < text.size() && (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
        std::size_t look = at + 1;
        std::string exponent = "e";
        if (look < text.size() && (text[look] == '-' || text[look] == '+')) exponent.push_back(text[look++]);
        if (look < text.size() && text[look] >= '0' && text[look] <= '9') {
            while (look < text.size() && text[look] >= '0' && text[look] <= '9') exponent.push_back(text[look++]);
            plain += exponent;
        }
    }
    double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large gives infinity (the callers treat it as an overflow), too small gives 0.
        const auto e = plain.find('e');
        long exponent = 0;
        if (e != std::string::npos) {
            const char* first = plain.data() + e + 1 + (plain[e + 1] == '+' ? 1 : 0);
            if (std::from_chars(first, plain.data() + plain.size(), exponent).ec != std::errc{})
                exponent = plain[e + 1] == '-' ? std::numeric_limits<long>::min() / 2 : std::numeric_limits<long>::max() / 2;
            // Kept well inside long, so that adding the integer digits cannot overflow.
            exponent = std::clamp(exponent, std::numeric_limits<long>::min() / 2, std::numeric_limits<long>::max() / 2);
        }
        value = (integerDigits + exponent > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

void printNumber(Console& console, float value) { console.print(numberToText(value) + " "); }

void printNumber(Console& console, double value) { console.print(numberToText(value) + " "); }

void printNumber(Console& console, std::int16_t value) { console.print(numberToText(value) + " "); }

}  // namespace screenkit
