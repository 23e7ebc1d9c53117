#include "finplan/calc/build_capital.h"

#include <cmath>

namespace finplan::calc {

namespace {

// Half up to the cent.
double roundToCents(double amount) { return std::floor(amount * 100 + 0.5) / 100; }

}  // namespace

bool isMissingEntry(const CapitalFigures& figures) {
    return figures.capital == 0 || figures.years == 0 || figures.rate == 0;
}

CapitalTable::CapitalTable(const CapitalFigures& figures) : years_(figures.years), i_(figures.rate / 100.0f) {
    const double growthFactor = 1.0 + static_cast<double>(i_);
    const double divisor = growthFactor * (std::pow(growthFactor, static_cast<double>(figures.years)) - 1.0);
    exactSaving_ = figures.capital / divisor * static_cast<double>(i_);
    // A rate of -100% leaves nothing to divide by; below it the power has no real value.
    if (const auto fault = faultOf(exactSaving_)) {
        error_ = CalculationError{divisor == 0 ? ArithmeticFault::DivisionByZero : *fault, 1};
        return;
    }
    // The saving paid is rounded to cents; the column shows the exact figure.
    saving_ = roundToCents(exactSaving_);
    setInterest(static_cast<double>(i_) * saving_);
}

bool CapitalTable::setInterest(double interest) {
    interest_ = static_cast<float>(interest);
    if (const auto fault = faultOf(interest_)) {
        error_ = CalculationError{*fault, year_};
        return false;
    }
    interestShown_ = static_cast<float>(roundToCents(interest));
    if (const auto fault = faultOf(interestShown_)) {
        error_ = CalculationError{*fault, year_};
        return false;
    }
    return true;
}

std::optional<CapitalRow> CapitalTable::nextRow() {
    if (error_) return std::nullopt;
    if (interestDue_) {
        interestDue_ = false;
        if (!setInterest((static_cast<double>(totals_.value) + saving_) * static_cast<double>(i_))) return std::nullopt;
    }
    if (!(year_ <= years_)) return std::nullopt;
    if (year_ >= LastCountableYear) {
        error_ = CalculationError{ArithmeticFault::YearsPastCounting, year_};
        return std::nullopt;
    }
    CapitalTotals next;
    next.value = static_cast<float>(static_cast<double>(totals_.value) + saving_ + static_cast<double>(interest_));
    next.saved = static_cast<float>(static_cast<double>(totals_.saved) + saving_);
    next.interest = totals_.interest + interest_;
    for (const float figure : {next.value, next.saved, next.interest})
        if (const auto fault = faultOf(figure)) {
            error_ = CalculationError{*fault, year_};
            return std::nullopt;
        }
    totals_ = next;
    const CapitalRow row{year_, exactSaving_, interestShown_, totals_.value};
    interestDue_ = true;
    year_ += 1;
    return row;
}

BuildCapitalResult computeBuildCapital(const CapitalFigures& figures) {
    BuildCapitalResult result;
    if (isMissingEntry(figures)) {
        result.missingEntry = true;
        return result;
    }
    CapitalTable table(figures);
    collectYearTable(table, result);
    return result;
}

}  // namespace finplan::calc
