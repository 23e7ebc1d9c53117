#include "finplan/calc/savings_growth.h"

namespace finplan::calc {

namespace {

// Year 1: the starting amount is invested, grown and adjusted for inflation.
std::optional<ArithmeticFault> firstSavingsYear(const SavingsFigures& figures, SavingsYear& year) {
    year.growth = figures.growthRate / 100.0f;
    year.inflation = figures.inflationRate / 100.0f;
    year.annualAmount = figures.annualAmount;
    const double g = year.growth;
    const double f = year.inflation;
    year.currentValue = g * figures.startingAmount + figures.startingAmount;
    year.investment = figures.startingAmount;
    year.inflatedAnnualAmount = figures.annualAmount;
    // A negative rate or a pure inflation projection grows by f; a lump sum with growth
    // is deflated to current dollars.
    if (f < 0) {
        year.currentValue = year.currentValue + f * year.currentValue;
    } else if (g == 0 && year.annualAmount == 0) {
        year.currentValue = year.currentValue + f * year.currentValue;
    } else if (year.annualAmount == 0) {
        year.currentValue = year.currentValue - f * year.currentValue;
    }
    return faultOf(year.currentValue);
}

// Moves `year` on to the next year.
std::optional<ArithmeticFault> nextSavingsYear(SavingsYear& year) {
    const double g = year.growth;
    const double f = year.inflation;
    double value = year.currentValue;
    if (f < 0) {
        // Current dollars: the saving stays fixed and each year's value is deflated.
        value = (value + year.annualAmount) * g + value + year.annualAmount;
        value = value + f * value;
        year.investment = year.annualAmount;
    } else {
        // Future dollars: the saving itself rises with inflation.
        year.inflatedAnnualAmount = f * year.inflatedAnnualAmount + year.inflatedAnnualAmount;
        value = (year.inflatedAnnualAmount + value) * g + year.inflatedAnnualAmount + value;
        year.investment = year.inflatedAnnualAmount;
        if (g == 0 && year.annualAmount == 0) {
            value = value + f * value;
        } else if (year.annualAmount == 0) {
            value = value - f * value;
        }
    }
    year.currentValue = value;
    if (const auto fault = faultOf(value)) return fault;
    return faultOf(year.investment);
}

}  // namespace

SavingsGrowthTable::SavingsGrowthTable(const SavingsFigures& figures) : term_(figures.term) {
    if (const auto fault = firstSavingsYear(figures, year_)) error_ = CalculationError{*fault, 1};
}

std::optional<SavingsRow> SavingsGrowthTable::nextRow() {
    if (error_ || !(yearNumber_ <= term_)) return std::nullopt;
    if (yearNumber_ >= LastCountableYear) {
        error_ = CalculationError{ArithmeticFault::YearsPastCounting, yearNumber_};
        return std::nullopt;
    }
    const double growthShown = year_.currentValue - previousValue_ - year_.investment;
    const double invested = totals_.invested + year_.investment;
    const double growth = totals_.growth + growthShown;
    for (const double total : {invested, growth})
        if (const auto fault = faultOf(total)) {
            error_ = CalculationError{*fault, yearNumber_};
            return std::nullopt;
        }
    totals_ = {invested, growth, year_.currentValue};
    const SavingsRow row{yearNumber_, year_.investment, growthShown, year_.currentValue};
    previousValue_ = year_.currentValue;
    if (const auto fault = nextSavingsYear(year_)) error_ = CalculationError{*fault, yearNumber_ + 1};
    yearNumber_ += 1;
    return row;
}

SavingsGrowthResult computeSavingsGrowth(const SavingsFigures& figures) {
    return computeYearTable<SavingsGrowthTable>(figures);
}

FutureValue savingsFutureValue(const SavingsFigures& figures) {
    FutureValue result;
    SavingsYear year;
    if (const auto fault = firstSavingsYear(figures, year)) {
        result.error = CalculationError{*fault, 1};
        return result;
    }
    for (float yearNumber = 1; yearNumber <= figures.term; yearNumber += 1) {
        if (yearNumber >= LastCountableYear) {
            result.error = CalculationError{ArithmeticFault::YearsPastCounting, yearNumber};
            return result;
        }
        result.value = year.currentValue;
        const double inflatedBefore = year.inflatedAnnualAmount;
        if (const auto fault = nextSavingsYear(year)) {
            result.error = CalculationError{*fault, yearNumber + 1};
            return result;
        }
        // A year that changes nothing makes every later year the same: the value is known.
        if (year.currentValue == result.value && year.inflatedAnnualAmount == inflatedBefore) break;
    }
    return result;
}

}  // namespace finplan::calc
