// The net worth menu's items 1 (load) and 4 (save): the dialogs for net worth files (".BAL").
#pragma once

#include "finplan/calc/net_worth_file.h"
#include "finplan/finplan_state.h"
#include "screenkit/screens/file_dialogs.h"

namespace finplan {

screenkit::DataFileKind netWorthFileKind(FinplanState& state);

// Net worth menu item 1.
void loadNetWorthDialog(FinplanState& state);
// Net worth menu item 4.
void saveNetWorthDialog(FinplanState& state);

}  // namespace finplan
