/*
 * Sorts the transaction records and keeps the user informed on screen; with no records held it
 * shows a notice, waits for Enter and returns without calling sortRecordTable.
 */
#include "fundbook/record_sort.h"

#include "screenkit/screens/prompts.h"

namespace fundbook {

void sortRecords(FundbookState& state, int markedRecord) {
    screenkit::Console& console = state.console;
    console.clearScreen();
    if (state.portfolio.recordsHeld() == 0) {
        console.locate(5, 30);
        console.printLine(" No Records to Sort ");
        screenkit::pressEnterToContinue(state);
        return;
    }
    console.locate(5, 25);
    console.printLine("Please wait, sorting data file.");
    sortRecordTable(state.portfolio, markedRecord);
    screenkit::flashInstructionCarriedOut(state);
}

}  // namespace fundbook
