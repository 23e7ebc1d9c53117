// Savings growth calculator, and the year-by-year rules the comparisons reuse.
#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

// The five figures as typed: amounts widened from the entry field's single, rates
// in percent and the term as singles.
struct SavingsFigures {
    double startingAmount = 0;
    double annualAmount = 0;
    float growthRate = 0;
    float term = 0;
    float inflationRate = 0;
};

// One year of the savings table and what the next year builds on.
struct SavingsYear {
    float growth = 0;     // g, the growth fraction
    float inflation = 0;  // f, the inflation fraction
    double annualAmount = 0;
    double inflatedAnnualAmount = 0;
    double investment = 0;    // the year's "Annual Investment"
    double currentValue = 0;  // value at the end of the year
};

// Year 1: the starting amount is invested, grown and adjusted for inflation.
SavingsYear firstSavingsYear(FinplanState& state, const SavingsFigures& figures);
// Moves `year` on to the next year.
void nextSavingsYear(FinplanState& state, SavingsYear& year);
// The value at the end of the last whole year within the term; 0 for a term below 1.
double savingsFutureValue(FinplanState& state, const SavingsFigures& figures);

void savingsGrowthCalculator(FinplanState& state);

}  // namespace finplan
