// The arithmetic and the type rules of a record as it is typed or corrected.
#pragma once

#include "fundbook/calc/portfolio.h"

namespace fundbook {

// The book cost the buffer's type and figures give, each formula worked out once in
// double precision and stored in single (not finite when the figures overflow it); a
// sale's typed share count becomes negative on the way.
float recordBookCost(RecordBuffer& buffer);

// True when the buffer's figures fit its type (after its book cost is set).
bool recordEntriesFitType(const RecordBuffer& buffer);

}  // namespace fundbook
