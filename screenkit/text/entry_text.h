// The numeric entry field's rules as text rules, for text that comes from elsewhere (the
// command line, a file of prices), so that the same text gives the same figure as when
// it is typed.
#pragma once

#include <optional>
#include <string_view>

namespace screenkit {

// Whether the field takes the key `ch` after `entry` has been typed.
bool entryTakes(std::string_view entry, char ch, bool takesMinus);
// What the field returns for an entry text on Enter: textToNumber rounded to single
// precision; beyond single precision the largest single of its sign, and overflow set.
struct EntryReading {
    float value = 0;
    bool overflow = false;
};
EntryReading readEntryText(std::string_view entry);
// The figure of a text the field would take key by key, as it would return it;
// nothing for an empty text, a character the field refuses, or an overflow.
std::optional<float> figureFromText(std::string_view text, bool takesMinus);

}  // namespace screenkit
