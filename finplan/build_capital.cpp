/*
 * Runs the savings-to-capital screen: three figures are read, then the yearly table is shown and,
 * when printing is on, sent to the printer too. Each pass starts a fresh run with
 * startBuildCapital and hands it to showYearRows, with nextCapitalRow to work out the rows and
 * capitalRowLine to format them. The run carries the totals, so the total line is formatted only
 * after the rows.
 */
#include "finplan/build_capital.h"

#include <array>
#include <string>
#include <vector>

#include "finplan/figure_entry.h"
#include "finplan/finplan_pictures.h"
#include "finplan/missing_entry.h"
#include "finplan/year_table.h"
#include "screenkit/screens/error_handler.h"
#include "screenkit/text/pictures.h"
#include "screenkit/screens/prompts.h"

namespace finplan {

namespace {

// Typed on every other row, from row 2.
constexpr std::array<FigureField, 3> CapitalFields = {{
    {" Amount of Capital required ...........", AmountPicture, FigureKind::Amount},
    {" At the end of how many years .........", YearsPicture},
    {" Annual Interest/Growth Rate in (%) ...", RatePicture},
}};
constexpr const char* ColumnHeader =
    "    Year       Annual Savings       Interest/Growth        Current Value";

}  // namespace

YearTableHeading capitalHeading(const CapitalFigures& figures) {
    screenkit::Printout lines = enteredFiguresPrintout("                     Savings Required to Accumulate Capital",
                                                       CapitalFields, {figures.capital, figures.years, figures.rate});
    // A blank line after the first one; begin() + 1 needs a printout that already holds a line.
    lines.insert(lines.begin() + 1, screenkit::PrintoutLine{});
    return {std::move(lines), yearColumnsPrintout(ColumnHeader)};
}

std::string capitalRowLine(const CapitalRow& row) {
    // The savings column takes the unrounded figure while the totals add the cents paid: 1000 in 2
    // years at 10% shows about 432.9004 a year here, but 865.80 saved.
    return screenkit::formatPicture(TableRowPicture, {row.year, row.exactSaving, row.interest, row.value});
}

std::string capitalTotalLine(const CapitalTotals& totals) {
    return screenkit::formatPicture(TableTotalPicture, {totals.saved, totals.interest, totals.value});
}

void buildCapitalCalculator(FinplanState& state) {
    auto& console = state.console;
    for (;;) {
        const bool printing = openFigureEntry(state, CapitalFields, 2);
        const std::vector<float> typed = readFigures(state, CapitalFields, 2, 40, 2);
        const CapitalFigures figures{typed[0], typed[1], typed[2]};
        // Must come before startBuildCapital, where zero years or a zero rate would make the
        // divisor 0.
        if (isMissingEntry(figures)) {
            showMissingEntryMessage(state);
            return;
        }

        console.printLine();
        console.printLine(ColumnHeader);
        screenkit::screenRuleLine(state);
        if (printing) {
            const YearTableHeading heading = capitalHeading(figures);
            screenkit::sendToPrinter(console, heading.figures);
            screenkit::sendToPrinter(console, heading.columns);
        }
        console.setPrintWindow(10, 23);
        console.clearScreen();

        CapitalRun run = startBuildCapital(figures);
        // Already set here when the saving or year 1's interest is not finite; nextCapitalRow then
        // gives no row.
        if (run.error) raiseCalculationError(state);
        showYearRows(state, printing, run, nextCapitalRow, capitalRowLine);
        if (!closeYearTable(state, printing, capitalTotalLine(run.totals))) return;
    }
}

}  // namespace finplan
