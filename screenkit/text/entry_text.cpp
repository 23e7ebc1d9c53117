#include "screenkit/text/entry_text.h"

#include <cmath>
#include <limits>

#include "screenkit/text/pictures.h"

namespace screenkit {

bool entryTakes(std::string_view entry, char ch, bool takesMinus) {
    if (ch == '.' || (ch >= '0' && ch <= '9')) return true;
    return ch == '-' && takesMinus && entry.empty();
}

EntryReading readEntryText(std::string_view entry) {
    const double value = textToNumber(entry);
    // A number too large for single precision (some 39 digits typed) is an overflow, never
    // an infinity handed on; when the handler lets the dialog go on, the largest single stands.
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max())))
        return {value < 0 ? std::numeric_limits<float>::lowest() : std::numeric_limits<float>::max(), true};
    return {static_cast<float>(value), false};
}

std::optional<float> figureFromText(std::string_view text, bool takesMinus) {
    if (text.empty()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!entryTakes(text.substr(0, i), text[i], takesMinus)) return std::nullopt;
    const EntryReading reading = readEntryText(text);
    if (reading.overflow) return std::nullopt;
    return reading.value;
}

}  // namespace screenkit
