/*
 * Gives programs one call to show the title screen, working on the caller's ProgramState.
 */
#pragma once

#include "screenkit/program_state.h"

namespace screenkit {

void titleScreen(ProgramState& state);

}  // namespace screenkit
