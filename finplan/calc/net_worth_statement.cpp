#include "finplan/calc/net_worth_statement.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace finplan {

namespace {

using List = std::array<NetWorthEntry, NetWorthSlots + 1>;

// Lists slots 1 to count; false at a sum that is not finite, with the error set.
bool listPart(const List& list, float count, StatementPart part, StatementList& into,
              std::optional<StatementError>& error) {
    float subTotal = 0;
    // Counts are whole numbers up to 30; the slots end the list whatever a count says.
    const int n = std::min(static_cast<int>(count + 0.5f), NetWorthSlots);
    for (int k = 1; k <= n; ++k) {
        const NetWorthEntry& entry = list[static_cast<std::size_t>(k)];
        const bool subTotalLine = isSubTotalName(entry.name);
        into.lines.push_back({subTotalLine ? StatementLineKind::SubTotal : StatementLineKind::Entry, k, entry.name,
                              subTotalLine ? subTotal : entry.value});
        // A sub-total line starts the next sum afresh and its own value is never counted.
        const float value = subTotalLine ? 0.0f : entry.value;
        const float nextSubTotal = (subTotalLine ? 0.0f : subTotal) + value;
        const float nextTotal = into.total + value;
        if (!std::isfinite(nextSubTotal) || !std::isfinite(nextTotal)) {
            error = StatementError{ArithmeticFault::Overflow, part, k};
            return false;
        }
        subTotal = nextSubTotal;
        into.total = nextTotal;
    }
    return true;
}

}  // namespace

bool isSubTotalName(const std::string& name) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper == "SUB TOTAL";
}

NetWorthStatement computeNetWorthStatement(const NetWorthSheet& sheet) {
    NetWorthStatement statement;
    if (!listPart(sheet.assets, sheet.assetCount, StatementPart::Assets, statement.assets, statement.error) ||
        !listPart(sheet.liabilities, sheet.liabilityCount, StatementPart::Liabilities, statement.liabilities,
                  statement.error))
        return statement;
    const float netWorth = statement.assets.total - statement.liabilities.total;
    if (!std::isfinite(netWorth)) {
        statement.error = StatementError{ArithmeticFault::Overflow, StatementPart::NetWorth, 0};
        return statement;
    }
    statement.netWorth = netWorth;
    return statement;
}

}  // namespace finplan
