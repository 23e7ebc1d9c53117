#pragma once

#include "fundbook/fundbook_state.h"

namespace fundbook {

void loadPortfolioFile(FundbookState& state);
void savePortfolioFile(FundbookState& state);

}  // namespace fundbook
