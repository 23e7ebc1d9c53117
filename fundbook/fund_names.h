#pragma once

#include "fundbook/fundbook_state.h"

namespace fundbook {

void showFundList(FundbookState& state);
float pickFund(FundbookState& state, bool offerAllRecords);
void editFundNames(FundbookState& state);
void sortFunds(FundbookState& state);

}  // namespace fundbook
