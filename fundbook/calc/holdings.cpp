/*
 * Works out a record's book cost from its type and checks that its figures suit that type.
 */
#include "fundbook/calc/holdings.h"

namespace fundbook {

float recordCost(const RecordBuffer& buffer) {
    // Subtracting from 0 gives plain 0 for a dividend without cash, where negation would give -0.
    if (buffer.typeCode == "D") return 0 - buffer.cashDividends;
    if (buffer.typeCode == "F") return buffer.fees;
    if (buffer.typeCode != "B" && buffer.typeCode != "S") return 0;
    // One formula in double precision, rounded once when stored.
    const double cost = static_cast<double>(buffer.pricePerShare) * static_cast<double>(buffer.shares) +
                        static_cast<double>(buffer.fees);
    // Selling 10 shares at 12 with a fee of 5 gives 12 x -10 + 5 = -115.
    return static_cast<float>(cost);
}

bool recordEntriesFitType(const RecordBuffer& b) {
    const std::string& t = b.typeCode;
    if (t == "B" && b.pricePerShare > 0 && b.shares > 0 && b.cashDividends == 0) return true;
    if (t == "S" && b.pricePerShare > 0 && b.shares < 0 && b.cashDividends == 0) return true;
    // A dividend comes either as shares, with a price, or as cash; a mix of both fits neither
    // line.
    if (t == "D" && b.pricePerShare > 0 && b.shares > 0 && b.fees == 0 && b.cashDividends == 0) return true;
    if (t == "D" && b.pricePerShare == 0 && b.shares == 0 && b.cashDividends > 0) return true;
    if (t == "F" && b.pricePerShare == 0 && b.shares == 0 && b.fees > 0 && b.cashDividends == 0) return true;
    return false;
}

}  // namespace fundbook
