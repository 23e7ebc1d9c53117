// The arithmetic and the type rules of a record as it is typed or corrected.
#pragma once

#include "fundbook/calc/portfolio.h"

namespace fundbook {

// The book cost of the buffer's type and figures, a sale's shares already negative:
// price x shares + fees for B and S (infinite when it overflows single precision),
// minus the cash dividends for D, the fees for F.
float recordCost(const RecordBuffer& buffer);

// True when the buffer's figures fit its type (after its book cost is set).
bool recordEntriesFitType(const RecordBuffer& buffer);

}  // namespace fundbook
