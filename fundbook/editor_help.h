// The two paged help panels drawn beside the record editor's form.
#pragma once

#include "fundbook/fundbook_state.h"

namespace fundbook {

// Blanks the help area, columns 48 to 77 of rows 3 to 15.
void clearHelpArea(FundbookState& state);

// The entry introduction and one sample per kind of transaction; the page left on
// stays visible while the user types.
void showEntrySamples(FundbookState& state);

// Two pages on the editor's keys (its H)elp key); puts the editor's question back.
void showEditorGuide(FundbookState& state);

}  // namespace fundbook
