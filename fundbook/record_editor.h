#pragma once

#include "fundbook/fundbook_state.h"

namespace fundbook {

void editRecords(FundbookState& state);

}  // namespace fundbook
