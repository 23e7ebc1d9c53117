/*
 * Declares the opening screen, which returns after a key press.
 */
#pragma once

#include "screenkit/screens/program_state.h"

namespace screenkit {

void titleScreen(ProgramState& state);

}  // namespace screenkit
