// The statement of net worth as figures: each list's lines with their sub-totals and
// its total, then the net worth.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "finplan/calc/arithmetic_error.h"
#include "finplan/calc/net_worth_sheet.h"

namespace finplan {

enum class StatementPart { Assets, Liabilities, NetWorth };

enum class StatementLineKind {
    Entry,     // a category; with a value of 0 it stands as a heading, its name alone
    SubTotal,  // a "SUB TOTAL" line: the sum since the previous one (0 shows its name alone)
};

struct StatementLine {
    StatementLineKind kind = StatementLineKind::Entry;
    int slot = 0;  // position in its list, from 1
    std::string name;
    float value = 0;
    friend bool operator==(const StatementLine&, const StatementLine&) = default;
};

struct StatementList {
    std::vector<StatementLine> lines;
    float total = 0;  // sub-total lines add nothing
};

// Where a sum stopped being finite: after the line of `slot` in `part` was given, or,
// for NetWorth (slot 0), after both totals.
struct StatementError {
    ArithmeticFault fault = ArithmeticFault::Overflow;
    StatementPart part = StatementPart::Assets;
    int slot = 0;
    friend bool operator==(const StatementError&, const StatementError&) = default;
};

struct NetWorthStatement {
    StatementList assets;
    StatementList liabilities;
    float netWorth = 0;
    // The lines up to the error are given; the lists and totals after it are empty.
    std::optional<StatementError> error;
};

// Single precision throughout, as the sheet holds its values. The sheet is left as it
// is: setting its sub-total lines to 0 is the screen's part.
NetWorthStatement computeNetWorthStatement(const NetWorthSheet& sheet);

// A name that, in upper case, is "SUB TOTAL".
bool isSubTotalName(const std::string& name);

}  // namespace finplan
