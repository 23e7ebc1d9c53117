// A strict RFC 8259 reader for checking what the programs write as JSON: one value and
// nothing after it but white space; no trailing commas, no leading zeros, no bare
// words but true, false and null; strings with valid escapes and no control
// characters; valid UTF-8. Anything else is refused with the reason and its offset.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A table read from an array of objects, one per row, every object with the same
// members in the same order.
struct JsonTable {
    std::vector<std::string> columns;
    // Each cell as the CSV would hold it: a string's text, a number's text, "" for null.
    std::vector<std::vector<std::string>> rows;
    // What each cell was: 's' string, 'n' number, '0' null.
    std::vector<std::string> kinds;
    std::string error;  // empty when the bytes are such a table
    bool ok() const { return error.empty(); }
};

JsonTable parseJsonTable(std::string_view bytes);

}  // namespace testing_support
