// fundbook's program-wide values, passed by reference to every screen.
#pragma once

#include "fundbook/dialect.h"
#include "fundbook/calc/portfolio.h"
#include "fundbook/calc/portfolio_file.h"
#include "screenkit/screens/program_state.h"

namespace fundbook {

struct FundbookState : screenkit::ProgramState {
    explicit FundbookState(screenkit::Console& terminal)
        : ProgramState(terminal, fundbookDialect()) {}

    Portfolio portfolio;
    // The portfolio as last loaded or saved: when the program is stopped from outside
    // holding another, a rescue copy is written.
    StoredPortfolio storedPortfolio{portfolio};
};

// Title screen, main menu loop and exit; returns the exit status.
int runFundbook(FundbookState& state);

}  // namespace fundbook
