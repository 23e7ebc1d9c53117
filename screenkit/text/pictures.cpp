#include "screenkit/text/pictures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "screenkit/text/number_text.h"

namespace screenkit {

namespace {

using NumericField = PictureNumberField;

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
    out.reserve(picture.size() + 16);  // a line seldom outgrows its picture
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
            // Literals up to the next character that can start a field, all at once.
            const std::size_t from = at++;
            while (at < picture.size() && picture[at] != '#' && picture[at] != '$' && picture[at] != '.' &&
                   picture[at] != '\\')
                ++at;
            out.append(picture.substr(from, at - from));
            continue;
        }
        if (next == values.end()) break;
        const PictureValue& value = *next++;
        if (numeric) {
            const NumericField field = readNumericField(picture, at);
            // A text given to a numeric field is read as a number, as textToNumber reads it.
            if (const auto* f = std::get_if<float>(&value)) appendPictureNumber(out, field, static_cast<double>(*f), true);
            else if (const auto* v = std::get_if<double>(&value)) appendPictureNumber(out, field, *v, false);
            else appendPictureNumber(out, field, textToNumber(std::get<std::string>(value)), false);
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
    // A field just wide enough for the value's integer digits, its sign and a carry from
    // rounding, so that the picture's own rounding is all that acts.
    int exponent = 0;
    std::frexp(value, &exponent);  // |value| < 2^exponent
    NumericField field;
    field.positions = (exponent > 0 ? static_cast<int>(exponent * 0.30103) + 1 : 1) + 2;
    field.decimals = decimals;
    field.point = decimals > 0;
    std::string text;
    appendPictureNumber(text, field, value, false);
    const auto start = text.find_first_not_of(' ');
    return start == std::string::npos ? text : text.substr(start);
}

std::string numberToText(float value) {
    std::string text;
    appendNumberText(text, value);
    return text;
}

std::string numberToText(double value) {
    std::string text;
    appendNumberText(text, value);
    return text;
}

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

}  // namespace screenkit
