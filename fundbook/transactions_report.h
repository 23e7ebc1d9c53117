#pragma once

#include "fundbook/fundbook_state.h"

namespace fundbook {

void showFundTransactions(FundbookState& state);

}  // namespace fundbook
