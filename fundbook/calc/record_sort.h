// Records in date order.
#pragma once

#include <string>
#include <string_view>

#include "fundbook/calc/portfolio.h"

namespace fundbook {

// What dates are compared by: a date that begins with two digits has its century put
// before it (the POSIX rule for two-digit years), so that 99 12 31 ranks before
// 01 03 15; any other text is its own key. Within one century the order is that of
// the texts themselves.
std::string dateSortKey(std::string_view dateText);

// Puts records 1 to recordCount in ascending order of their dates (dateSortKey).
// markedRecord (0 for none) is the position of the record marked for deletion: it ranks
// after every other record and so ends at position recordCount. Returns the final
// position of the marked record (0 when none was marked).
int sortRecordTable(Portfolio& portfolio, int markedRecord = 0);

}  // namespace fundbook
