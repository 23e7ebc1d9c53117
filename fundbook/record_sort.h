#pragma once

#include "fundbook/fundbook_state.h"

namespace fundbook {

void sortRecords(FundbookState& state, int markedRecord = 0);

}  // namespace fundbook
