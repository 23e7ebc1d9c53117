#include "fundbook/transactions_report.h"

namespace fundbook {

// Not built yet: the item returns straight to the menu.
void showFundTransactions(FundbookState&) {}

}  // namespace fundbook
