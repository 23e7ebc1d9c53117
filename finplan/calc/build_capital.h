// Saving to build capital: the fixed saving at the start of each year that grows to
// the capital wanted, and the table of the years it takes.
#pragma once

#include <optional>

#include "finplan/calc/arithmetic_error.h"
#include "finplan/calc/year_table.h"

namespace finplan {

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

struct BuildCapitalTable : YearTable<CapitalRow, CapitalTotals> {
    bool missingEntry = false;
};

struct CapitalRun {
    float years = 0;
    float i = 0;  // the rate as a fraction
    double exactSaving = 0;
    double saving = 0;  // to the cent
    // The interest of the year about to be given, as a single and to the cent.
    float interest = 0;
    float interestShown = 0;
    float year = 1;
    bool interestDue = false;
    CapitalTotals totals;
    // The saving and year 1's interest are worked out at the start, before any row;
    // the interest of each later year when its row is asked for, after a screen has
    // paused under the row before.
    std::optional<ArithmeticError> error;
};

CapitalRun startBuildCapital(const CapitalFigures& figures);
// The next row within the years; nothing at the end or once run.error is set.
std::optional<CapitalRow> nextCapitalRow(CapitalRun& run);

BuildCapitalTable computeBuildCapital(const CapitalFigures& figures);

}  // namespace finplan
