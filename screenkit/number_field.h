// The numeric entry field: a blinking "?", digits and a point only.
#pragma once

#include "screenkit/program_state.h"

namespace screenkit {

// fundbook refuses "-"; finplan takes one as the first character.
float readNumberField(ProgramState& state);

}  // namespace screenkit
