// The net worth file (".BAL"): its reader and its writer.
#pragma once

#include <string>
#include <string_view>

#include "finplan/calc/net_worth_sheet.h"
#include "screenkit/text/data_file_text.h"

namespace finplan {

// The counts line and 31 slot lines at their longest: a larger file is refused unread,
// by the load dialog and by the command line alike.
inline constexpr std::size_t LargestNetWorthFile =
    screenkit::largestFileLine(2, 0) + NetWorthSlots * screenkit::largestFileLine(2, 2) + 1;

// The file's bytes: the two counts, then 31 slot lines, CR LF line ends and the
// end-of-file byte; empty when a value cannot be written.
std::string saveNetWorthFile(const NetWorthSheet& sheet);
// Reads a whole file into the sheet, replacing both counts and all 31 slots of both
// lists. Anything outside the format, or data that ends early, leaves the sheet
// exactly as it was and gives false.
bool loadNetWorthFile(std::string_view content, NetWorthSheet& sheet);

}  // namespace finplan
