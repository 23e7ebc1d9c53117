#include <cctype>

#include "fundbook/current_value_report.h"
#include "fundbook/fund_names.h"
#include "fundbook/main_menu.h"
#include "fundbook/fundbook_state.h"
#include "fundbook/portfolio_file.h"
#include "fundbook/record_editor.h"
#include "fundbook/record_sort.h"
#include "fundbook/transactions_report.h"
#include "screenkit/screens/framed_menu.h"
#include "screenkit/screens/help_menu.h"
#include "screenkit/screens/title_screen.h"

namespace fundbook {

namespace {

using screenkit::Console;

// The exit question; true when the program may end.
bool confirmExit(FundbookState& state) {
    Console& console = state.console;
    console.clearScreen();
    if (state.portfolio.recordCount == 0) return true;
    console.locate(14, 22);
    console.print("Have you saved your File: ");
    console.printLine(state.currentFileName);
    console.newLine();
    console.printLine("                            Y)es or <ENTER>  ");
    const std::string key = console.waitKey();
    return key.size() == 1 && std::toupper(static_cast<unsigned char>(key[0])) == 'Y';
}

std::string takeMenuDigit(FundbookState& state) {
    const screenkit::FramedMenu menu = mainMenuLayout();
    std::string digit = screenkit::selectMenuChoice(state, menu);
    while (digit == "9") {  // a digit without an item
        state.console.beep();
        screenkit::clearMenuHighlight(state);
        digit = screenkit::selectMenuChoice(state, menu);
    }
    return digit;
}

// Runs one menu item; false when the user ends the program.
bool runMenuItem(FundbookState& state, const std::string& digit) {
    switch (digit[0]) {
        case '1': loadPortfolioFile(state); break;
        case '2': showCurrentValue(state); break;
        case '3': showFundTransactions(state); break;
        case '4':
            showFundList(state);
            editFundNames(state);
            break;
        case '5': editRecords(state); break;
        case '6': savePortfolioFile(state); break;
        case '7': sortRecords(state); break;
        case '8':
            state.console.clearScreen();
            screenkit::helpMenu(state);
            break;
        case '0': return !confirmExit(state);
        default: break;
    }
    return true;
}

}  // namespace

int runFundbook(FundbookState& state) {
    Console& console = state.console;
    // The error handler is in force from the start: the console reports printer
    // failures to it and raiseError reaches it from every screen.
    console.clearScreen();
    state.textColor = 0;
    state.backgroundColor = 3;
    state.useTextColors();
    try {
        screenkit::titleScreen(state);
    } catch (const screenkit::ReturnToMainMenu&) {
    }

    for (;;) {
        try {
            // A report spooled since the menu was last drawn goes out as one job.
            console.printerEndJob();
            console.clearScreen();
            state.printoutOn = 0;
            console.setPrintWindow(1, 25);
            drawMainMenu(state, state.portfolio.funds(), state.portfolio.recordsHeld());
            const std::string digit = takeMenuDigit(state);
            state.menuChoice = static_cast<float>(digit[0] - '0');
            if (!runMenuItem(state, digit)) break;
        } catch (const screenkit::ReturnToMainMenu&) {
            // The handler has shown its message; the menu is drawn afresh.
        }
    }
    console.setColors(7, 0);
    console.clearScreen();
    return 0;
}

}  // namespace fundbook
