// Main menu item 2: current prices typed per fund, then book cost, value and gain or
// loss per fund and for the whole portfolio.
#pragma once

#include "fundbook/fundbook_state.h"

namespace fundbook {

void showCurrentValue(FundbookState& state);
// Price entry, computation and table.
void currentValueReport(FundbookState& state);

}  // namespace fundbook
