// Saving to build capital: the fixed saving at the start of each year that grows to
// the capital wanted, and the table of the years it takes.
#pragma once

#include <optional>

#include "finplan/calc/calculation_error.h"
#include "finplan/calc/year_table.h"

namespace finplan::calc {

struct CapitalFigures {
    double capital = 0;  // widened from the entry field's single
    float years = 0;
    float rate = 0;  // percent
};

// Any of the three figures 0: there is no table.
bool isMissingEntry(const CapitalFigures& figures);

struct CapitalRow {
    float year = 0;
    double exactSaving = 0;  // "Annual Savings": unrounded; the cents are what is paid
    float interest = 0;      // "Interest/Growth": the year's interest to the cent
    float value = 0;         // "Current Value"
};

// Singles: with large sums their cents drift, as the table shows them.
struct CapitalTotals {
    float saved = 0;
    float interest = 0;  // of the unrounded interest
    float value = 0;
};

struct BuildCapitalResult : YearTable<CapitalRow, CapitalTotals> {
    bool missingEntry = false;
};

// The table one row at a time. The saving and the first year's interest are worked
// out on construction (an error there comes before any row); the interest of each
// following year when its row is asked for.
class CapitalTable : public YearTableSteps<CapitalRow, CapitalTotals> {
public:
    explicit CapitalTable(const CapitalFigures& figures);
    // The next row within the years; nothing at the end or once an error is known.
    std::optional<CapitalRow> nextRow();

private:
    // Takes the year's interest as a single and to the cent; false on an arithmetic error.
    bool setInterest(double interest);

    float years_;
    float i_;
    double exactSaving_ = 0;
    double saving_ = 0;
    float interest_ = 0;
    float interestShown_ = 0;
    float year_ = 1;
    bool interestDue_ = false;
};

BuildCapitalResult computeBuildCapital(const CapitalFigures& figures);

}  // namespace finplan::calc
