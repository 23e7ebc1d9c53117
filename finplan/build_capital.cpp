#include "finplan/build_capital.h"
#include "finplan/year_table.h"
#include "finplan/figure_entry.h"
#include "finplan/finplan_pictures.h"

#include <cmath>
#include <string>

#include "finplan/missing_entry.h"
#include "screenkit/error_handler.h"
#include "screenkit/number_field.h"
#include "screenkit/pictures.h"
#include "screenkit/prompts.h"

namespace finplan {

namespace {

constexpr const char* CapitalLabel = " Amount of Capital required ...........";
constexpr const char* YearsLabel = " At the end of how many years .........";
constexpr const char* RateLabel = " Annual Interest/Growth Rate in (%) ...";
constexpr const char* ColumnHeader =
    "    Year       Annual Savings       Interest/Growth        Current Value";

// Half up to the cent.
double roundToCents(double amount) { return std::floor(amount * 100 + 0.5) / 100; }

// Singles that have overflowed are arithmetic errors, not values to show.
float toSingle(FinplanState& state, double value) {
    return screenkit::checkFinite(state, static_cast<float>(value));
}


}  // namespace

double annualSavingForCapital(FinplanState& state, double capital, float years, float rate) {
    const float i = rate / 100.0f;
    const double growthFactor = 1.0 + static_cast<double>(i);
    // A rate of -100% or below has no annual saving: the handler takes the error.
    return screenkit::checkFinite(
        state, capital / (growthFactor * (std::pow(growthFactor, static_cast<double>(years)) - 1.0)) *
                   static_cast<double>(i));
}

void buildCapitalCalculator(FinplanState& state) {
    auto& console = state.console;
    for (;;) {
        screenkit::askPrintout(state, false);
        const bool printing = state.printoutOn == 1;
        float value = 0;
        float totalSaved = 0;
        float totalInterest = 0;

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
        if (capital == 0 || years == 0 || rate == 0) {
            showMissingEntryMessage(state);
            return;
        }

        console.printLine();
        console.printLine(ColumnHeader);
        screenkit::screenRuleLine(state);
        if (printing) {
            console.printerPrintLine("                     Savings Required to Accumulate Capital");
            console.printerPrintLine();
            console.printerPrintLine();
            console.printerPrintLine(std::string(CapitalLabel) + screenkit::formatPicture(AmountPicture, {capital}));
            console.printerPrintLine();
            console.printerPrintLine(std::string(YearsLabel) + screenkit::formatPicture(YearsPicture, {years}));
            console.printerPrintLine();
            console.printerPrintLine(std::string(RateLabel) + screenkit::formatPicture(RatePicture, {rate}));
            console.printerPrintLine();
            console.printerPrintLine(ColumnHeader);
            screenkit::printerRuleLine(state);
        }
        console.setPrintWindow(10, 23);
        console.clearScreen();

        const float i = rate / 100.0f;
        const double exactSaving = annualSavingForCapital(state, capital, years, rate);
        // The saving paid is rounded to cents; the column shows the exact figure.
        const double saving = roundToCents(exactSaving);
        float interest = toSingle(state, static_cast<double>(i) * saving);
        float interestShown = toSingle(state, roundToCents(static_cast<double>(i) * saving));

        for (float year = 1; year <= years; year += 1) {
            if (year >= screenkit::LastCountableYear) {
                screenkit::raiseError(state, screenkit::ErrorOverflow);
                break;
            }
            value = toSingle(state, static_cast<double>(value) + saving + static_cast<double>(interest));
            totalSaved = toSingle(state, static_cast<double>(totalSaved) + saving);
            totalInterest = screenkit::checkFinite(state, totalInterest + interest);
            const std::string line = screenkit::formatPicture(TableRowPicture, {year, exactSaving, interestShown, value});
            console.printLine(line);
            if (printing) console.printerPrintLine(line);
            if (year / 12.0f == std::floor(year / 12.0f)) screenkit::pressEnterToContinue(state);
            const double nextInterest = (static_cast<double>(value) + saving) * static_cast<double>(i);
            interest = toSingle(state, nextInterest);
            interestShown = toSingle(state, roundToCents(nextInterest));
        }

        if (!closeYearTable(state, printing, screenkit::formatPicture(TableTotalPicture, {totalSaved, totalInterest, value}))) return;
    }
}

}  // namespace finplan
