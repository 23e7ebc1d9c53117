// The portfolio file (".FLD"): its reader and its writer.
#pragma once

#include <string>
#include <string_view>

#include "fundbook/calc/portfolio.h"
#include "screenkit/text/data_file_text.h"

namespace fundbook {

// Header, 30 fund lines and 1,000 record lines at their longest; a record's type is a
// single letter in quotes and its comma. A larger file is refused unread.
inline constexpr std::size_t LargestPortfolioFile = screenkit::largestFileLine(2, 2) +
                                                    MaxFunds * screenkit::largestFileLine(0, 2) +
                                                    MaxRecords * (screenkit::largestFileLine(6, 1) + 4) + 1;

// The file's bytes for the portfolio: header, one line per fund, one per record,
// CR LF line ends and the end-of-file byte; empty when a value cannot be written.
std::string savePortfolio(const Portfolio& portfolio);
// Reads a whole file into the portfolio: the counts, the "All Records" entry, the funds
// and the records. Anything outside the format, or data that ends early, leaves the
// portfolio exactly as it was and gives false.
bool loadPortfolio(std::string_view content, Portfolio& portfolio);

}  // namespace fundbook
