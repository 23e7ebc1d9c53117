#pragma once

#include "fundbook/fundbook_state.h"

namespace fundbook {

void showCurrentValue(FundbookState& state);

}  // namespace fundbook
