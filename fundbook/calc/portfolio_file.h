// The portfolio file (".FLD"): its reader, its writer and main menu items 1 and 6.
#pragma once

#include <string>
#include <string_view>

#include "fundbook/fundbook_state.h"
#include "screenkit/text/data_file_text.h"
#include "screenkit/screens/file_dialogs.h"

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

screenkit::DataFileKind portfolioFileKind(FundbookState& state);

// Main menu item 1: the load dialog for ".FLD" files.
void loadPortfolioFile(FundbookState& state);
// Main menu item 6: the save dialog for ".FLD" files.
void savePortfolioFile(FundbookState& state);

}  // namespace fundbook
