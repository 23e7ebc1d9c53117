#include "screenkit/program_state.h"

#include "screenkit/error_handler.h"

namespace screenkit {

ProgramState::ProgramState(Console& console_, Program program_)
    : console(console_), program(program_), promptBlank(program_ == Program::Fundbook ? 64 : 63, ' ') {
    console.setErrorSink([this](int errorNumber) { raiseError(*this, errorNumber); });
}

void raiseError(ProgramState& state, int errorNumber) {
    // An error inside the handler itself must neither loop nor end the program.
    if (state.inErrorHandler) throw ReturnToMainMenu{};
    state.inErrorHandler = true;
    try {
        errorHandler(state, errorNumber, state.errorPlace, state.menuChoice);
    } catch (...) {
        state.inErrorHandler = false;
        throw;
    }
    state.inErrorHandler = false;
}

}  // namespace screenkit
