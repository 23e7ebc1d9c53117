// Main menu items 1 and 6: the load and save dialogs for portfolio files (".FLD").
#pragma once

#include "fundbook/calc/portfolio_file.h"
#include "fundbook/fundbook_state.h"
#include "screenkit/screens/file_dialogs.h"

namespace fundbook {

screenkit::DataFileKind portfolioFileKind(FundbookState& state);

// Main menu item 1: the load dialog for ".FLD" files.
void loadPortfolioFile(FundbookState& state);
// Main menu item 6: the save dialog for ".FLD" files.
void savePortfolioFile(FundbookState& state);

}  // namespace fundbook
