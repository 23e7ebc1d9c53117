// The statement of net worth as an HTML page: the statement as a table and a bar chart of
// the assets against the liabilities, category by category.
#pragma once

#include <string>

#include "finplan/calc/net_worth_statement.h"

namespace finplan {

// `file` names the net worth file in the title (UTF-8).
std::string netWorthPageHtml(const NetWorthStatement& statement, const std::string& file);

}  // namespace finplan
