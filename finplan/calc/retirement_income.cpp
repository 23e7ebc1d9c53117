#include "finplan/calc/retirement_income.h"

namespace finplan::calc {

RetirementTable::RetirementTable(const RetirementFigures& figures)
    : term_(figures.term), g_(figures.growthRate / 100.0f), w_(figures.withdrawalRate / 100.0f) {
    // The year's income is taken at its end, from the value it started with.
    const double startingValue = figures.startingValue;
    currentValue_ = g_ * startingValue + startingValue;
    interestShown_ = g_ * startingValue;
    if (w_ != 0) {
        incomeShown_ = w_ * startingValue;
        currentValue_ = currentValue_ - incomeShown_;
    }
    if (const auto fault = faultOf(currentValue_)) error_ = CalculationError{*fault, 1};
}

std::optional<RetirementRow> RetirementTable::nextRow() {
    if (error_ || !(year_ <= term_)) return std::nullopt;
    if (year_ >= LastCountableYear) {
        error_ = CalculationError{ArithmeticFault::YearsPastCounting, year_};
        return std::nullopt;
    }
    const double income = totals_.income + incomeShown_;
    const double interest = totals_.interest + interestShown_;
    for (const double total : {income, interest})
        if (const auto fault = faultOf(total)) {
            error_ = CalculationError{*fault, year_};
            return std::nullopt;
        }
    totals_ = {interest, income, currentValue_};
    const RetirementRow row{year_, interestShown_, incomeShown_, currentValue_};

    interestShown_ = g_ * currentValue_;
    const double valueAtStartOfYear = currentValue_;
    currentValue_ = g_ * currentValue_ + currentValue_;
    if (w_ != 0) {
        incomeShown_ = w_ * valueAtStartOfYear;
        currentValue_ = currentValue_ - incomeShown_;
    }
    for (const double figure : {currentValue_, interestShown_, incomeShown_})
        if (const auto fault = faultOf(figure)) {
            error_ = CalculationError{*fault, year_ + 1};
            break;
        }
    year_ += 1;
    return row;
}

RetirementIncomeResult computeRetirementIncome(const RetirementFigures& figures) {
    return computeYearTable<RetirementTable>(figures);
}

}  // namespace finplan::calc
