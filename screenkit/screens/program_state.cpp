/*
 * Wires the console's error and notice callbacks to the program state, so console errors and
 * direct raiseError calls reach the same dialect handler.
 */
#include "screenkit/screens/program_state.h"

#include "screenkit/screens/prompts.h"

namespace screenkit {

ProgramState::ProgramState(Console& console_, const Dialect& dialect_)
    : console(console_), dialect(dialect_), promptBlank(static_cast<std::size_t>(dialect_.promptBlankWidth), ' ') {
    // Both callbacks keep this object's address, so it must outlive any console call that can fire
    // them.
    console.setErrorSink([this](int errorNumber) { raiseError(*this, errorNumber); });
    console.setNoticeStyle([this](std::string_view text) { showNotice(*this, text); });
}

void raiseError(ProgramState& state, int errorNumber) {
    // An error inside the handler itself must neither loop nor end the program.
    if (state.inErrorHandler) throw ReturnToMainMenu{};
    state.lastErrorNumber = errorNumber;
    state.inErrorHandler = true;
    try {
        state.dialect.errorHandler(state, errorNumber, state.errorPlace, state.menuChoice);
    } catch (...) {
        // Left set, the flag would make the next error skip the handler and throw ReturnToMainMenu
        // at once.
        state.inErrorHandler = false;
        throw;
    }
    state.inErrorHandler = false;
}

}  // namespace screenkit
