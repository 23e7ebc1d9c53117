#include "fundbook/holdings.h"

#include "screenkit/screens/prompts.h"

namespace fundbook {

void computeRecordBookCost(FundbookState& state) {
    RecordBuffer& buffer = state.portfolio.recordBuffer;
    buffer.bookCost = 0;
    const float cost = recordBookCost(buffer);
    // Only a purchase or a sale multiplies, so only they can overflow; until the
    // handler lets the entry go on, the buffer keeps no book cost.
    if (buffer.typeCode == "B" || buffer.typeCode == "S") {
        screenkit::ErrorPlaceScope place(state, screenkit::ErrorPlace::Elsewhere);
        buffer.bookCost = screenkit::checkFinite(state, cost);
    } else {
        buffer.bookCost = cost;
    }
}

bool checkRecordEntries(FundbookState& state) {
    if (recordEntriesFitType(state.portfolio.recordBuffer)) {
        screenkit::flashInstructionCarriedOut(state);
        return true;
    }
    auto& console = state.console;
    console.setColors(3, 4);
    console.locate(25, 15);
    console.print(" Check your entries. Data will not be saved. <ENTER> ");
    state.useTextColors();
    console.waitKey();
    return false;
}

}  // namespace fundbook
