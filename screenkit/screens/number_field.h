// The numeric entry field: a blinking "?", digits and a point only.
#pragma once

#include "screenkit/screens/program_state.h"
#include "screenkit/text/entry_text.h"

namespace screenkit {

// A "-" is taken as the first character only where the dialect says so.
// A number beyond single precision is raised as an overflow; if the handler goes on, the
// largest single of that sign is returned.
float readNumberField(ProgramState& state);

}  // namespace screenkit
