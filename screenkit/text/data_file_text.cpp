/*
 * Writes and reads lines of comma-separated numbers and quoted texts, ended by an end-of-file
 * byte. The writer collects bytes and remembers a value it could not write, so the failure shows
 * only in finish(). The reader takes one line per call and checks it against the number of values
 * the caller expects; the take functions then check each value's kind and, for counts, its range.
 */
#include "screenkit/text/data_file_text.h"

#include <cmath>
#include <limits>

#include "screenkit/text/number_text.h"
#include "screenkit/text/pictures.h"

namespace screenkit {

std::string fileNumberText(float value) {
    std::string text;
    appendFileNumber(text, value);
    return text;
}

void DataFileWriter::separate() {
    // The comma goes before a value, not after it, so the last value of a line has none; endLine()
    // clears the flag for the next line.
    if (lineStarted_) bytes_ += ',';
    lineStarted_ = true;
}

void DataFileWriter::number(float value) {
    separate();
    if (!std::isfinite(value)) {
        // Stays set for good: one infinity or NaN makes finish() give an empty string, however
        // many good values follow.
        failed_ = true;
        return;
    }
    appendFileNumber(bytes_, value);
}

void DataFileWriter::text(std::string_view value) {
    separate();
    bytes_ += '"';
    // A double quote would end the text early when the file is read back; the entry
    // lines refuse it, so one can only come from outside. An apostrophe keeps the
    // file readable.
    for (char c : value) bytes_ += c == '"' ? '\'' : c;
    bytes_ += '"';
}

void DataFileWriter::endLine() {
    bytes_ += "\r\n";
    lineStarted_ = false;
}

std::string DataFileWriter::finish() {
    if (failed_) return {};
    bytes_ += EndOfFileByte;
    // Moves the collected bytes out, so a writer is good for one file.
    return std::move(bytes_);
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Sign, digits with at most one point, and an optional exponent: the forms
// numberToText writes, nothing looser.
bool isNumberForm(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    if (i < n && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t digits = 0;
    while (i < n && isDigit(s[i])) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && isDigit(s[i])) ++i, ++digits;
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and an
    // empty token do not.
    if (digits == 0) return false;
    if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        if (i < n && (s[i] == '-' || s[i] == '+')) ++i;
        std::size_t exponentDigits = 0;
        while (i < n && isDigit(s[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == n;
}

// Marks how far a number token runs, not whether it is valid. "1-2" is taken as one token and then
// refused by isNumberForm().
bool isNumberChar(char c) {
    return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

}  // namespace

DataFileReader::DataFileReader(std::string_view content) : rest_(content) {
    // The end-of-file byte ends the data; whatever follows it is not part of the file.
    const std::size_t end = rest_.find(EndOfFileByte);
    if (end != std::string_view::npos) rest_ = rest_.substr(0, end);
}

bool DataFileReader::atEnd() const {
    for (char c : rest_)
        if (c != '\r' && c != '\n') return false;
    // Blanks and tabs count as data here, so a line of spaces is not the end.
    return true;
}

// The line is used up even when it turns out to be outside the form, so a second call goes on with
// the line after it.
std::optional<std::vector<DataFileValue>> DataFileReader::line(std::size_t count) {
    if (rest_.empty()) return std::nullopt;
    std::string_view text;
    const std::size_t lineEnd = rest_.find('\n');
    if (lineEnd == std::string_view::npos) {
        text = rest_;
        rest_ = {};
    } else {
        text = rest_.substr(0, lineEnd);
        rest_ = rest_.substr(lineEnd + 1);
    }
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);

    std::vector<DataFileValue> values;
    values.reserve(count);
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && isBlank(text[pos])) ++pos;
    };
    // Reading "AB",1.5 with a count of 2: the closing quote is at 3, the comma at 4, and the
    // number runs from 5 to the end at 8. A comma must follow each value but the last, and nothing
    // except blanks may follow that one.
    for (std::size_t k = 0; k < count; ++k) {
        skipBlanks();
        if (pos < text.size() && text[pos] == '"') {
            const std::size_t close = text.find('"', pos + 1);
            if (close == std::string_view::npos) return std::nullopt;
            std::string_view value = text.substr(pos + 1, close - pos - 1);
            if (value.find('\r') != std::string_view::npos) return std::nullopt;
            values.emplace_back(std::string(value));
            pos = close + 1;
        } else {
            const std::size_t start = pos;
            while (pos < text.size() && isNumberChar(text[pos])) ++pos;
            const std::string_view token = text.substr(start, pos - start);
            if (!isNumberForm(token)) return std::nullopt;
            const double wide = textToNumber(token);
            // Checked before narrowing: 1E+39 is finite as a double but beyond the largest single,
            // about 3.4E+38.
            if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) return std::nullopt;
            values.emplace_back(static_cast<float>(wide));
        }
        skipBlanks();
        if (k + 1 < count) {
            if (pos >= text.size() || text[pos] != ',') return std::nullopt;
            ++pos;
        } else if (pos != text.size()) {
            return std::nullopt;
        }
    }
    return values;
}

bool takeNumber(const DataFileValue& value, float& into) {
    const float* number = std::get_if<float>(&value);
    if (number == nullptr) return false;
    into = *number;
    return true;
}

bool takeText(const DataFileValue& value, std::string& into) {
    const std::string* text = std::get_if<std::string>(&value);
    if (text == nullptr) return false;
    into = *text;
    return true;
}

bool takeCount(const DataFileValue& value, float low, float high, float& into) {
    float number = 0;
    if (!takeNumber(value, number)) return false;
    // Both bounds are included. With 1 to 10, 10 passes while 2.5 and 11 fail, and a failure
    // leaves `into` untouched.
    if (number != std::floor(number) || number < low || number > high) return false;
    into = number + 0.0f;  // a count of -0 is stored as 0
    return true;
}

}  // namespace screenkit
