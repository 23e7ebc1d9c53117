// Records in date order.
#pragma once

#include "fundbook/calc/portfolio.h"

namespace fundbook {

// Puts records 1 to recordCount in ascending order of dateText. markedRecord (0 for
// none) is the position of the record marked for deletion: it ranks after every other
// record and so ends at position recordCount. Returns the final position of the marked
// record (0 when none was marked).
int sortRecordTable(Portfolio& portfolio, int markedRecord = 0);

}  // namespace fundbook
