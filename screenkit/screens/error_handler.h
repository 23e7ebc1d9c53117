// The printout question, and the pieces each program's error handler is built from:
// the messages both programs show and the ways back to the main menu.
#pragma once

#include <string_view>

#include "screenkit/screens/program_state.h"

namespace screenkit {

// Asks whether the report also goes to the printer; sets printoutOn and, when
// wantHeader and printing is on, reads reportHeader.
void askPrintout(ProgramState& state, bool wantHeader);

// Clears the screen and waits at row 20 for Enter after the printer stopped answering.
void askToCheckPrinter(ProgramState& state);
// Lets the broken print job go, gives the menu the whole screen and goes back to it.
[[noreturn]] void abandonPrinting(ProgramState& state);
[[noreturn]] void helpDocumentMissing(ProgramState& state);
// The name as typed, then pressEnter as the prompt; back to the main menu.
[[noreturn]] void loadedFileMissing(ProgramState& state, std::string_view pressEnter);
[[noreturn]] void invalidFileName(ProgramState& state);

}  // namespace screenkit
