// The calculators that take their figures beside worked examples and show a yearly
// table: savings growth and retirement income. A new one is a table of figures, its
// texts and its computation's functions.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "finplan/examples_screen.h"
#include "finplan/figure_entry.h"
#include "finplan/finplan_state.h"
#include "finplan/year_table.h"
#include "screenkit/screens/printout.h"
#include "screenkit/screens/prompts.h"

namespace finplan {

template <typename Figures, typename Run, typename Row, typename Totals>
struct YearCalculator {
    FigureFields fields;  // typed from row 2 on, one a row
    int column;           // where the figures are typed
    const ExampleLines& introduction;
    const std::vector<ExampleLines>& examples;
    std::string_view examplesOpening;
    std::string_view columnHeader;
    int linesAboveColumns;  // empty lines between the figures and the column heading
    Figures (*figuresOf)(std::span<const float> typed);
    YearTableHeading (*heading)(const Figures&);
    Run (*start)(const Figures&);
    std::optional<Row> (*next)(Run&);
    std::string (*rowLine)(const Row&);
    std::string (*totalLine)(const Totals&);
};

// Asks about the printout, takes the figures, shows the table and, while the user wants
// another calculation, starts again.
template <typename Figures, typename Run, typename Row, typename Totals>
void runYearCalculator(FinplanState& state, const YearCalculator<Figures, Run, Row, Totals>& calculator) {
    auto& console = state.console;
    for (;;) {
        const bool printing = openFigureEntry(state, calculator.fields);
        showExamplesScreen(state, 10, calculator.introduction, calculator.examples, calculator.examplesOpening);

        const std::vector<float> typed = readFigures(state, calculator.fields, 2, calculator.column);
        const Figures figures = calculator.figuresOf(typed);
        const YearTableHeading heading = calculator.heading(figures);
        if (printing) screenkit::sendToPrinter(console, heading.figures);

        Run run = calculator.start(figures);
        if (run.error) raiseCalculationError(state);

        for (int line = 0; line < calculator.linesAboveColumns; ++line) console.printLine();
        console.printLine(calculator.columnHeader);
        screenkit::screenRuleLine(state);
        console.setPrintWindow(10, 23);
        console.clearScreen();
        if (printing) screenkit::sendToPrinter(console, heading.columns);

        showYearRows(state, printing, run, calculator.next, calculator.rowLine);
        if (!closeYearTable(state, printing, calculator.totalLine(run.totals))) return;
    }
}

}  // namespace finplan
