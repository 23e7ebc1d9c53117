#pragma once

#include <cmath>
#include <string>

#include "finplan/finplan_state.h"
#include "screenkit/prompts.h"

namespace finplan {

// Every arithmetic error of the calculators reaches the handler as an overflow.
void raiseCalculationError(FinplanState& state);

// Shows a computed table's rows in the print window and, when printing, on the printer,
// pausing after every twelfth year. Rows come as the table works them out, so an
// arithmetic error reaches the handler after the rows before it have been shown, and
// before a pause its arithmetic did not get to. An error of the table's construction
// is the caller's to raise, where the table is built.
template <typename Table, typename LineOf>
void showYearRows(FinplanState& state, bool printing, Table& table, LineOf lineOf) {
    if (table.error()) return;
    while (const auto row = table.nextRow()) {
        const std::string line = lineOf(*row);
        state.console.printLine(line);
        if (printing) state.console.printerPrintLine(line);
        if (table.error()) break;
        const float year = row->year;
        if (year / 12.0f == std::floor(year / 12.0f)) screenkit::pressEnterToContinue(state);
    }
    if (table.error()) raiseCalculationError(state);
}

// Ends a yearly table: the rule and the total line on the screen and, when printing,
// on the printer as one finished job; then asks for another calculation. True when
// the user wants one (printing is then off until asked again).
bool closeYearTable(FinplanState& state, bool printing, const std::string& totalLine);

}  // namespace finplan
