#include "finplan/build_capital.h"

namespace finplan {

// Not built yet: the item returns straight to the menu.
void buildCapitalCalculator(FinplanState&) {}

}  // namespace finplan
