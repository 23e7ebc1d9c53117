// The numeric entry field: a blinking "?", digits and a point only.
#pragma once

#include <optional>
#include <string_view>

#include "screenkit/screens/program_state.h"

namespace screenkit {

// A "-" is taken as the first character only where the dialect says so.
// A number beyond single precision is raised as an overflow; if the handler goes on, the
// largest single of that sign is returned.
float readNumberField(ProgramState& state);

// The field's rules for text that comes from elsewhere (the command line, a file of
// prices), so that the same text gives the same figure as when it is typed.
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
