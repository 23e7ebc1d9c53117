#include "fundbook/current_value_report.h"

namespace fundbook {

// Not built yet: the item returns straight to the menu.
void showCurrentValue(FundbookState&) {}

}  // namespace fundbook
