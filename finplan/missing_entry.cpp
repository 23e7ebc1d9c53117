/*
 * Writes over the current screen without clearing it, so the figures just typed stay in view while
 * the message waits.
 */
#include "finplan/missing_entry.h"

#include "screenkit/screens/prompts.h"

namespace finplan {

void showMissingEntryMessage(FinplanState& state) {
    auto& console = state.console;
    console.locate(23, 14);
    console.printLine("Error, there must be numbers entered in 1, 2, and 3");
    console.locate(25, 2);
    console.print(state.promptBlank);
    screenkit::pressEnterToContinue(state);
}

}  // namespace finplan
