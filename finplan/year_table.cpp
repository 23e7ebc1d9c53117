/*
 * Closes a yearly table and builds the printouts that go above and below its rows.
 */
#include "finplan/year_table.h"

#include "screenkit/screens/prompts.h"

namespace finplan {

void raiseCalculationError(FinplanState& state) { screenkit::raiseError(state, screenkit::ErrorOverflow); }

screenkit::Printout yearColumnsPrintout(std::string_view heading) {
    return {{}, {std::string(heading)}, screenkit::printerRulePrintout()};
}

screenkit::Printout yearTotalPrintout(const std::string& totalLine) {
    return {screenkit::printerRulePrintout(), {totalLine}};
}

bool closeYearTable(FinplanState& state, bool printing, const std::string& totalLine) {
    auto& console = state.console;
    screenkit::screenRuleLine(state);
    console.printLine(totalLine);
    if (printing) {
        screenkit::sendToPrinter(console, yearTotalPrintout(totalLine));
        console.printerEndJob();
    }
    const std::string answer = screenkit::askAnotherCalculation(state);
    // Undoes the window of rows 10 to 23 set by runYearCalculator, whichever way the user answers.
    console.setPrintWindow(1, 25);
    if (!screenkit::isYes(answer)) return false;
    // Cleared only when another calculation follows; after a no, the flag keeps its value.
    state.printoutOn = 0;
    return true;
}

}  // namespace finplan
