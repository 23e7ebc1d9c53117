// The arithmetic and the type rules applied to a record when it is typed or corrected.
#pragma once

#include "fundbook/fundbook_state.h"

namespace fundbook {

// The book cost of the buffer's type and figures, a sale's shares already negative:
// price x shares + fees for B and S (infinite when it overflows single precision),
// minus the cash dividends for D, the fees for F.
float recordCost(const RecordBuffer& buffer);

// Sets recordBuffer.bookCost from its type and figures; a sale's typed share count
// becomes negative. An overflow of single precision goes to the error handler.
void computeRecordBookCost(FundbookState& state);

// True when the buffer's figures fit its type (after computeRecordBookCost).
// Flashes " Instruction carried out. " when they do; otherwise shows the check
// message on row 25 and waits for a key.
bool checkRecordEntries(FundbookState& state);

// The same rules without any screen output.
bool recordEntriesFitType(const RecordBuffer& buffer);

}  // namespace fundbook
