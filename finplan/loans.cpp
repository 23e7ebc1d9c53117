/*
 * Collects amount, yearly rate and term for the loan and the two detailed mortgages and hands them
 * to showSchedule, which shows the table. Both entry paths first ask about the printout, because
 * showSchedule reads that answer from the state, and then share readScheduleInputs. The mortgage
 * menu turns one key into either such a schedule or the comparison table. Zero figures are not
 * refused here but left to showSchedule.
 */
#include "finplan/loans.h"
#include "finplan/figure_entry.h"
#include "finplan/finplan_pictures.h"

#include <array>
#include <string>

#include "finplan/mortgage_comparisons.h"
#include "finplan/mortgage_schedule.h"
#include "screenkit/screens/error_handler.h"
#include "screenkit/screens/number_field.h"
#include "screenkit/text/pictures.h"

namespace finplan {

namespace {

using screenkit::formatPicture;



// The entry screen both the loan and the detailed mortgages use; only the texts differ.
ScheduleInputs readScheduleInputs(FinplanState& state, std::string_view title,
                                  const std::array<std::string, 3>& labels) {
    auto& console = state.console;
    console.clearScreen();
    printTitleBox(console, title);
    for (const auto& label : labels) {
        console.newLine();
        console.printLine(label);
    }
    // The box fills rows 1 to 3 and each label follows an empty line, so the labels stand on rows
    // 5, 7 and 9. They are 38 characters long, which puts the entry at column 39.
    ScheduleInputs inputs;
    inputs.amount = static_cast<double>(readFigure(state, 5, 39, AmountPicture));
    inputs.annualRate = readFigure(state, 7, 39, RatePicture);
    inputs.term = readFigure(state, 9, 39, DecimalTermPicture);
    return inputs;
}

void mortgageEntryScreen(FinplanState& state, ScheduleKind kind) {
    screenkit::askPrintout(state, false);
    const ScheduleInputs inputs = readScheduleInputs(
        state,
        kind == ScheduleKind::CanadianMortgage ? "         Detailed Canadian Monthly Mortgage Payments          "
                                               : "         Detailed American Monthly Mortgage Payments          ",
        {" Principal Amount of Mortgage ........", " Annual Rate of Interest in percent ..",
         " Amortized over how many years ......."});
    showSchedule(state, kind, inputs);
}

}  // namespace

// The term is typed in months here but in years for the mortgages; it is passed on unconverted,
// and the kind tells showSchedule which it is.
void loanPayments(FinplanState& state) {
    screenkit::askPrintout(state, false);
    const ScheduleInputs inputs =
        readScheduleInputs(state, "               Regular Monthly Payments on a Loan             ",
                           {" Principal Amount of the Loan ........", " Annual Rate of Interest in (%) ......",
                            " Life of the Loan in Months .........."});
    // showSchedule expects its caller to have set the choice; mortgageMenu stores the digit typed
    // there instead.
    state.menuChoice = static_cast<float>(ScheduleKind::Loan);
    showSchedule(state, ScheduleKind::Loan, inputs);
}

void mortgageMenu(FinplanState& state) {
    auto& console = state.console;
    console.clearScreen();
    console.locate(6, 25);
    console.print("1...Canadian Mortgage detailed.");
    console.locate(8, 25);
    console.print("2...Canadian Mortgage Comparisons.");
    console.locate(10, 25);
    console.print("3...American Mortgage detailed.");
    console.locate(25, 20);
    console.setColors(3, 4);
    console.print(" Type the number of your choice or <ENTER> ");
    state.useTextColors();

    double choice = 0;
    for (;;) {
        const std::string key = console.waitKey();
        // Enter holds no number and counts as 0, so it beeps before it leaves the menu. A 2 passes
        // both range tests and ends the loop; other keys beep and are waited for again.
        choice = screenkit::textToNumber(key);
        if (choice < 1 || choice > 3) console.beep();
        if (key == screenkit::keys::Enter) return;
        if (choice >= 1 && choice <= 3) break;
    }
    state.menuChoice = static_cast<float>(choice);
    if (choice == 1) {
        mortgageEntryScreen(state, ScheduleKind::CanadianMortgage);
    } else if (choice == 2) {
        compareMortgages(state);
    } else {
        mortgageEntryScreen(state, ScheduleKind::AmericanMortgage);
    }
    console.clearScreen();
}

}  // namespace finplan
