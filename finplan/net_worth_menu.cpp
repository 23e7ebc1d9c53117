#include "finplan/net_worth_menu.h"

namespace finplan {

// Not built yet: the item returns straight to the menu.
void netWorthMenu(FinplanState&) {}

}  // namespace finplan
