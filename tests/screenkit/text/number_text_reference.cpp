#include "number_text_reference.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace number_text_reference {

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

}  // namespace

std::string numberTextSlowly(double value, int significant, char letter) {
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

// A number as a field shows it. A single keeps its own exponent letter and 7 digits in
// the exponent form of a far too wide value, a double "D" and 16 digits, as numberToText.
std::string formatNumberSlowly(const screenkit::PictureNumberField& field, double value, bool single) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    const bool negative = value < 0;
    Decimal d = exactDecimal(value);
    roundSignificant(d, 16);
    roundDecimals(d, field.decimals);

    std::string integer;
    for (int i = 0; i < d.pointPos; ++i) integer.push_back(digitAt(d, i));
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

    std::string fraction;
    if (field.point) {
        fraction = ".";
        for (int j = 0; j < field.decimals; ++j) fraction.push_back(digitAt(d, d.pointPos + j));
    }

    const int needed = static_cast<int>(body.size());
    if (needed <= field.positions) {
        return std::string(static_cast<std::size_t>(field.positions - needed), ' ') + body + fraction;
    }
    if (needed - field.positions <= 4) return "%" + body + fraction;
    Decimal mantissa = exactDecimal(value);
    roundSignificant(mantissa, single ? 7 : 16);
    return std::string("%") + (negative ? "-" : "") + exponentForm(mantissa, single ? 'E' : 'D');
}

std::string fileNumberTextSlowly(float value) {
    if (value == 0) return "0";
    std::string text = numberTextSlowly(static_cast<double>(value), 7, 'E');
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

}  // namespace number_text_reference
