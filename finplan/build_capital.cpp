#include "finplan/build_capital.h"
#include "finplan/year_table.h"
#include "finplan/figure_entry.h"
#include "finplan/finplan_pictures.h"

#include <string>

#include "finplan/missing_entry.h"
#include "screenkit/screens/error_handler.h"
#include "screenkit/screens/number_field.h"
#include "screenkit/text/pictures.h"
#include "screenkit/screens/prompts.h"

namespace finplan {

namespace {

constexpr const char* CapitalLabel = " Amount of Capital required ...........";
constexpr const char* YearsLabel = " At the end of how many years .........";
constexpr const char* RateLabel = " Annual Interest/Growth Rate in (%) ...";
constexpr const char* ColumnHeader =
    "    Year       Annual Savings       Interest/Growth        Current Value";

}  // namespace

YearTableHeading capitalHeading(const CapitalFigures& figures) {
    screenkit::Printout lines = enteredFiguresPrintout("                     Savings Required to Accumulate Capital",
                                                       {{CapitalLabel, AmountPicture, figures.capital},
                                                        {YearsLabel, YearsPicture, figures.years},
                                                        {RateLabel, RatePicture, figures.rate}});
    lines.insert(lines.begin() + 1, screenkit::PrintoutLine{});
    return {std::move(lines), yearColumnsPrintout(ColumnHeader)};
}

std::string capitalRowLine(const CapitalRow& row) {
    return screenkit::formatPicture(TableRowPicture, {row.year, row.exactSaving, row.interest, row.value});
}

std::string capitalTotalLine(const CapitalTotals& totals) {
    return screenkit::formatPicture(TableTotalPicture, {totals.saved, totals.interest, totals.value});
}

void buildCapitalCalculator(FinplanState& state) {
    auto& console = state.console;
    for (;;) {
        screenkit::askPrintout(state, false);
        const bool printing = state.printoutOn == 1;

        console.clearScreen();
        console.printLine();
        console.printLine(CapitalLabel);
        console.printLine();
        console.printLine(YearsLabel);
        console.printLine();
        console.printLine(RateLabel);

        const double capital = readFigure(state, 2, 40, AmountPicture, FigureKind::Amount);
        const float years = readFigure(state, 4, 40, YearsPicture);
        const float rate = readFigure(state, 6, 40, RatePicture);
        const CapitalFigures figures{capital, years, rate};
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
        if (run.error) raiseCalculationError(state);
        showYearRows(state, printing, run, nextCapitalRow, capitalRowLine);
        if (!closeYearTable(state, printing, capitalTotalLine(run.totals))) return;
    }
}

}  // namespace finplan
