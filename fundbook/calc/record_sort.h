// Main menu item 7 and the last step of deleting a record: records in date order.
#pragma once

#include "fundbook/fundbook_state.h"

namespace fundbook {

// Puts records 1 to recordCount in ascending order of dateText, with its screen
// messages. markedRecord (0 for none) is the position of the record marked for
// deletion: it ranks after every other record and so ends at position recordCount.
void sortRecords(FundbookState& state, int markedRecord = 0);

// The sort itself, without screens; returns the final position of the marked record
// (0 when none was marked).
int sortRecordTable(Portfolio& portfolio, int markedRecord = 0);

}  // namespace fundbook
