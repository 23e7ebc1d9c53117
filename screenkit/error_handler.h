// The printout question and each program's one error handler.
#pragma once

#include "screenkit/program_state.h"

namespace screenkit {

// Asks whether the report also goes to the printer; sets printoutOn and, when
// wantHeader and printing is on, reads reportHeader.
void askPrintout(ProgramState& state, bool wantHeader);

// Shows the message for the error, place and menu choice, then returns (go on) or
// throws ReturnToMainMenu. Called through raiseError, never directly.
void errorHandler(ProgramState& state, int errorNumber, ErrorPlace place, float menuChoice);

}  // namespace screenkit
