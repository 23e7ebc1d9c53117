#pragma once

#include <string>

#include "finplan/calc/net_worth_statement.h"
#include "finplan/finplan_state.h"
#include "screenkit/screens/printout.h"

namespace finplan {

// A category or sub-total line as the screen and the printer show it: the name alone
// when its value is 0.
std::string statementLineText(const StatementLine& line);

// The printout of a statement without an arithmetic error, from its title on (the
// report header and the empty lines around it left out); the empty lines that end the
// assets' page are marked as filling it.
screenkit::Printout netWorthPrintout(const NetWorthStatement& statement);

// The statement of net worth on the screen and, with printing on, the printer.
// Leaves every sub-total line of the sheet at 0.
void showNetWorthStatement(FinplanState& state);

}  // namespace finplan
