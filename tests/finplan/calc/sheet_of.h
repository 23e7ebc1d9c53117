// A net worth sheet holding the given lists in slots 1 on.
#pragma once

#include <vector>

#include "finplan/calc/net_worth_sheet.h"

namespace finplan_testing {

// Each list must fit the sheet's slots, since entry k goes straight to slot k + 1.
inline finplan::NetWorthSheet sheetOf(const std::vector<finplan::NetWorthEntry>& assets,
                                      const std::vector<finplan::NetWorthEntry>& liabilities) {
    finplan::NetWorthSheet sheet;
    for (std::size_t k = 0; k < assets.size(); ++k) sheet.assets[k + 1] = assets[k];
    for (std::size_t k = 0; k < liabilities.size(); ++k) sheet.liabilities[k + 1] = liabilities[k];
    // The counts are stored as singles, and slots past them keep their defaults; slot 0 is left
    // unused.
    sheet.assetCount = static_cast<float>(assets.size());
    sheet.liabilityCount = static_cast<float>(liabilities.size());
    return sheet;
}

}  // namespace finplan_testing
