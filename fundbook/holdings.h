// A record's book cost and type check as the record editor applies them, with their
// messages and the error handler.
#pragma once

#include "fundbook/calc/holdings.h"
#include "fundbook/fundbook_state.h"

namespace fundbook {

// Sets recordBuffer.bookCost from its type and figures; a sale's typed share count
// becomes negative. An overflow of single precision goes to the error handler.
void computeRecordBookCost(FundbookState& state);

// True when the buffer's figures fit its type (after computeRecordBookCost).
// Flashes " Instruction carried out. " when they do; otherwise shows the check
// message on row 25 and waits for a key.
bool checkRecordEntries(FundbookState& state);

}  // namespace fundbook
