// finplan's program-wide values, passed by reference to every screen.
#pragma once

#include <string>

#include "finplan/dialect.h"
#include "finplan/calc/net_worth_sheet.h"
#include "screenkit/screens/program_state.h"

namespace finplan {

struct FinplanState : screenkit::ProgramState {
    explicit FinplanState(screenkit::Console& terminal)
        : ProgramState(terminal, finplanDialect()) {}

    NetWorthSheet sheet;
    // The statement as last loaded or saved: when the program is stopped from outside
    // holding another, a rescue copy is written.
    NetWorthSheet storedSheet;
    std::string netWorthList = "1";  // "1" assets, "2" liabilities
};

// Title screen, main menu loop and exit; returns the exit status.
int runFinplan(FinplanState& state);

}  // namespace finplan
