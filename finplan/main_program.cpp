#include "finplan/build_capital.h"
#include "finplan/compound_growth.h"
#include "finplan/finplan_state.h"
#include "finplan/loans.h"
#include "finplan/main_menu.h"
#include "finplan/net_worth_menu.h"
#include "finplan/retirement_income.h"
#include "finplan/savings_comparisons.h"
#include "finplan/savings_growth.h"
#include "screenkit/screens/framed_menu.h"
#include "screenkit/screens/help_menu.h"
#include "screenkit/screens/title_screen.h"

namespace finplan {

namespace {

// Runs one menu item; false when the user ends the program.
bool runMenuItem(FinplanState& state, char digit) {
    switch (digit) {
        case '1': savingsGrowthCalculator(state); break;
        case '2': retirementIncomeCalculator(state); break;
        case '3': annualCompoundGrowth(state); break;
        case '4': loanPayments(state); break;
        case '5': netWorthMenu(state); break;
        case '6': mortgageMenu(state); break;
        case '7': savingsComparisons(state); break;
        case '8': screenkit::helpMenu(state); break;
        case '9': buildCapitalCalculator(state); break;
        default: return false;  // 0 ends the program at once
    }
    return true;
}

}  // namespace

int runFinplan(FinplanState& state) {
    screenkit::Console& console = state.console;
    console.clearScreen();
    state.textColor = 0;
    state.backgroundColor = 3;
    state.useTextColors();
    try {
        screenkit::titleScreen(state);
    } catch (const screenkit::ReturnToMainMenu&) {
    }
    console.clearScreen();
    state.useTextColors();

    for (;;) {
        try {
            // A report spooled since the menu was last drawn goes out as one job.
            console.printerEndJob();
            state.printoutOn = 0;
            console.clearScreen();
            console.setPrintWindow(1, 25);
            drawMainMenu(state);
            const std::string digit = screenkit::selectMenuChoice(state, mainMenuLayout());
            if (!runMenuItem(state, digit[0])) break;
        } catch (const screenkit::ReturnToMainMenu&) {
            // The handler has shown its message; the menu is drawn afresh.
        }
    }
    console.setColors(7, 0);
    console.clearScreen();
    return 0;
}

}  // namespace finplan
