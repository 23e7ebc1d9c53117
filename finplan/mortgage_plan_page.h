// A mortgage with a payment frequency, prepayments or renewals as an HTML page: what it
// was computed from, its first payment, the schedule by year (a table, a line chart of
// the balance and stacked bars of what was paid each year), its renewals, and the plain
// monthly mortgage beside it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "finplan/calc/mortgage_plan.h"
#include "finplan/given_figures.h"

namespace finplan {

struct MortgagePlanPage {
    std::string title;  // UTF-8
    std::vector<GivenFigure> given;
    float annualRate = 0;
    double payment = 0;  // the first regular payment
    std::vector<PlanLine> renewals;  // the first payment at each renewal's rate
    std::vector<double> renewalPayments;
    // The year totals shown: every `yearsPerRow`-th year and the last.
    std::vector<PlanLine> years;
    std::size_t yearsPerRow = 1;
    PlanTotals plan;
    PlanTotals plain;
};

std::string mortgagePlanPageHtml(const MortgagePlanPage& page);

}  // namespace finplan
