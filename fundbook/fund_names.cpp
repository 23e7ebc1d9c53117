#include "fundbook/fund_names.h"

namespace fundbook {

// Not built yet: the item returns straight to the menu.
void showFundList(FundbookState&) {}
float pickFund(FundbookState&, bool) { return 0; }
void editFundNames(FundbookState&) {}
void sortFunds(FundbookState&) {}

}  // namespace fundbook
