#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "finplan/finplan_state.h"
#include "screenkit/text/pictures.h"
#include "screenkit/screens/printout.h"
#include "screenkit/screens/prompts.h"

namespace finplan {

// What a yearly table prints above its rows: the title with the figures as entered,
// then the column heading, which the printer gets only once the first year is worked out.
struct YearTableHeading {
    screenkit::Printout figures;
    screenkit::Printout columns;
};

// An empty line, the column heading and the rule.
screenkit::Printout yearColumnsPrintout(std::string_view heading);
// What the printer gets below the rows: the rule and the total line.
screenkit::Printout yearTotalPrintout(const std::string& totalLine);

// Every arithmetic error of the calculators reaches the handler as an overflow.
void raiseCalculationError(FinplanState& state);

// Shows a table's rows, as its run works them out, in the print window and, when
// printing, on the printer, pausing after every twelfth year. So an arithmetic error
// reaches the handler after the rows before it have been shown, and before a pause its
// arithmetic did not get to. An error at the run's start is the caller's to raise,
// where its screen stands then.
template <typename Run, typename NextRow, typename LineOf>
void showYearRows(FinplanState& state, bool printing, Run& run, NextRow nextRow, LineOf lineOf) {
    if (run.error) return;
    while (const auto row = nextRow(run)) {
        const std::string line = lineOf(*row);
        state.console.printLine(line);
        if (printing) state.console.printerPrintLine(line);
        if (run.error) break;
        const float year = row->year;
        if (year / 12.0f == std::floor(year / 12.0f)) screenkit::pressEnterToContinue(state);
    }
    if (run.error) raiseCalculationError(state);
}

// Ends a yearly table: the rule and the total line on the screen and, when printing,
// on the printer as one finished job; then asks for another calculation. True when
// the user wants one (printing is then off until asked again).
bool closeYearTable(FinplanState& state, bool printing, const std::string& totalLine);

}  // namespace finplan
