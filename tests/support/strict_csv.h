// A strict RFC 4180 reader for checking what the programs write: CR LF after every
// record, the last one included; fields plain (no comma, quote, CR or LF) or wholly in
// double quotes with inner quotes doubled; every record as wide as the header; valid
// UTF-8. Anything else is refused with the reason.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct StrictCsv {
    std::vector<std::vector<std::string>> records;  // the header first
    std::string error;                              // empty when the bytes are well formed
    bool ok() const { return error.empty(); }
};

StrictCsv parseStrictCsv(std::string_view bytes);

// Well-formed UTF-8: shortest forms, no surrogates' lead bytes beyond F4.
bool validUtf8(std::string_view bytes);

}  // namespace testing_support
