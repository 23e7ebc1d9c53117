#include "fundbook/portfolio_file.h"

namespace fundbook {

// Not built yet: the item returns straight to the menu.
void loadPortfolioFile(FundbookState&) {}
void savePortfolioFile(FundbookState&) {}

}  // namespace fundbook
