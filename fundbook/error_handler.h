// fundbook's one error handler: its message depends on the error, where the program
// stood and the main menu item that was taken.
#pragma once

#include "screenkit/screens/program_state.h"

namespace fundbook {

void handleError(screenkit::ProgramState& state, int errorNumber, screenkit::ErrorPlace place, float menuChoice);

}  // namespace fundbook
