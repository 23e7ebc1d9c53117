#include "fundbook/calc/holdings.h"

#include "screenkit/screens/prompts.h"

namespace fundbook {

float recordCost(const RecordBuffer& buffer) {
    if (buffer.typeCode == "D") return 0 - buffer.cashDividends;
    if (buffer.typeCode == "F") return buffer.fees;
    if (buffer.typeCode != "B" && buffer.typeCode != "S") return 0;
    // One formula in double precision, rounded once when stored.
    const double cost = static_cast<double>(buffer.pricePerShare) * static_cast<double>(buffer.shares) +
                        static_cast<double>(buffer.fees);
    return static_cast<float>(cost);
}

void computeRecordBookCost(FundbookState& state) {
    RecordBuffer& buffer = state.portfolio.recordBuffer;
    buffer.bookCost = 0;
    if (buffer.typeCode == "S") buffer.shares = 0 - buffer.shares;
    const float cost = recordCost(buffer);
    if (buffer.typeCode == "B" || buffer.typeCode == "S") {
        screenkit::ErrorPlaceScope place(state, screenkit::ErrorPlace::Elsewhere);
        buffer.bookCost = screenkit::checkFinite(state, cost);
    } else {
        buffer.bookCost = cost;
    }
}

bool recordEntriesFitType(const RecordBuffer& b) {
    const std::string& t = b.typeCode;
    if (t == "B" && b.pricePerShare > 0 && b.shares > 0 && b.cashDividends == 0) return true;
    if (t == "S" && b.pricePerShare > 0 && b.shares < 0 && b.cashDividends == 0) return true;
    if (t == "D" && b.pricePerShare > 0 && b.shares > 0 && b.fees == 0 && b.cashDividends == 0) return true;
    if (t == "D" && b.pricePerShare == 0 && b.shares == 0 && b.cashDividends > 0) return true;
    if (t == "F" && b.pricePerShare == 0 && b.shares == 0 && b.fees > 0 && b.cashDividends == 0) return true;
    return false;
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
