// Main menu item 7 and the last step of deleting a record: records in date order.
#pragma once

#include "fundbook/calc/record_sort.h"
#include "fundbook/fundbook_state.h"

namespace fundbook {

// sortRecordTable with its screen messages.
void sortRecords(FundbookState& state, int markedRecord = 0);

}  // namespace fundbook
