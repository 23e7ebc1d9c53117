// The text record form both programs' data files use: values separated by commas,
// texts in double quotes, numbers as numberToText writes a single, CR LF line ends
// and the end-of-file byte 26 after the last line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace screenkit {

constexpr char EndOfFileByte = 26;

// Builds a file's bytes line by line.
class DataFileWriter {
public:
    void number(float value);
    void text(std::string_view value);
    void endLine();
    // The whole file with its end-of-file byte; empty when a value cannot be written
    // (an infinity or NaN has no form in the file).
    std::string finish();

private:
    void separate();
    std::string bytes_;
    bool lineStarted_ = false;
    bool failed_ = false;
};

// A number exactly as the file holds it: numberToText of a single without its
// leading blank, and 0 for zero of either sign.
std::string fileNumberText(float value);

using DataFileValue = std::variant<float, std::string>;

// Reads a file's bytes line by line, each line as a fixed list of values. Everything
// outside the form (a missing quote, a stray byte, an unreadable or non-finite
// number, a wrong number of values) makes the read fail; nothing is guessed.
class DataFileReader {
public:
    explicit DataFileReader(std::string_view content);

    // The next line as values, when it holds exactly `count` of them; otherwise
    // nothing (the data ends early or the line is outside the form).
    std::optional<std::vector<DataFileValue>> line(std::size_t count);
    // True when only blank lines remain before the end of the data.
    bool atEnd() const;

private:
    std::string_view rest_;
};

// A value read by DataFileReader::line, by kind; false when it is the other kind.
bool takeNumber(const DataFileValue& value, float& into);
bool takeText(const DataFileValue& value, std::string& into);
// A number that holds a whole value from low to high.
bool takeCount(const DataFileValue& value, float low, float high, float& into);

// The most a line of the file can take, for bounding what is read: every number in its
// widest written form ("-1.234568E+38") and every text as long as an entry line goes.
constexpr std::size_t WidestFileNumber = 13;
constexpr std::size_t LongestFileText = 255;
constexpr std::size_t largestFileLine(std::size_t numbers, std::size_t texts) {
    // A comma after each value but the last, whose place CR LF takes; quotes around texts.
    return numbers * (WidestFileNumber + 1) + texts * (LongestFileText + 3) + 1;
}

}  // namespace screenkit
