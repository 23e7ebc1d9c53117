/*
 * Turns the typed figures in recordBuffer into a book cost and then judges whether they fit the
 * record's type. The two calls belong in that order, and a false result leaves it to the caller to
 * drop the buffer.
 */
#include "fundbook/holdings.h"

#include "screenkit/screens/prompts.h"

namespace fundbook {

void computeRecordBookCost(FundbookState& state) {
    RecordBuffer& buffer = state.portfolio.recordBuffer;
    buffer.bookCost = 0;
    // Must run before recordCost and once per typed count: 10 sold becomes -10, but a second call
    // would turn it back to 10.
    if (buffer.typeCode == "S") buffer.shares = 0 - buffer.shares;
    const float cost = recordCost(buffer);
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
