#include "finplan/mortgage_schedule.h"
#include "finplan/finplan_pictures.h"

#include <cctype>
#include <cmath>
#include <string>

#include "finplan/missing_entry.h"
#include "screenkit/pictures.h"
#include "screenkit/prompts.h"

namespace finplan {

namespace {

using screenkit::formatPicture;

const std::string LoanHeading = "    Loan Amount            Interest Rate                  Term in Months";
const std::string MortgageHeading = "    Mortgage Amount        Interest Rate                   Term in Years";
const std::string PaymentLabel = " Blended Monthly Payments of Principal + Interest  =";
const std::string ColumnHeading = "    Month            Interest             Principal              Balance";
const std::string ContinuePrompt = " Press <ENTER> to Continue or E)nd ";

std::string printedTitle(ScheduleKind kind) {
    switch (kind) {
        case ScheduleKind::CanadianMortgage: return "                            Canadian Mortgage.";
        case ScheduleKind::AmericanMortgage: return "                            American Mortgage.";
        case ScheduleKind::Loan: break;
    }
    return "                         Regular Monthly Payments on a Loan.";
}

// The running figures of one schedule.
struct Ledger {
    double interest = 0;   // of the month about to be shown
    double principal = 0;  // likewise
    double balance = 0;
    double interestToDate = 0;
    double principalToDate = 0;
};

// A runaway balance must go to the error handler, never onto the screen.
void checkLedger(FinplanState& state, const Ledger& ledger) {
    for (double value : {ledger.interest, ledger.principal, ledger.balance, ledger.interestToDate,
                         ledger.principalToDate}) {
        screenkit::checkFinite(state, value);
    }
}

bool isTwelfthMonth(float month) {
    const float years = month / 12.0f;
    return std::floor(years) == years;
}

// Screen line and, with printing on, the same line on the printer.
void showLine(FinplanState& state, bool printing, const std::string& line) {
    state.console.printLine(line);
    if (printing) state.console.printerPrintLine(line);
}

}  // namespace

double canadianMonthlyRate(double rateFraction) {
    return std::pow(1.0 + rateFraction / 2.0, static_cast<double>(SixthExponent)) - 1.0;
}

ScheduleTerms scheduleTerms(ScheduleKind kind, const ScheduleInputs& inputs) {
    ScheduleTerms terms;
    const float f = inputs.annualRate / 100.0f;
    const double fraction = static_cast<double>(f);
    const double term = static_cast<double>(inputs.term);
    terms.rateFraction = f;
    switch (kind) {
        case ScheduleKind::Loan:
            terms.payments = inputs.term;
            terms.monthlyRate = std::pow(1.0 + fraction / 12.0, 1.0) - 1.0;
            terms.discountFactor = 1.0 / std::pow(1.0 + fraction / 12.0, term);
            break;
        case ScheduleKind::CanadianMortgage:
            terms.payments = inputs.term * 12.0f;
            terms.monthlyRate = canadianMonthlyRate(fraction);
            terms.discountFactor = 1.0 / std::pow(1.0 + fraction / 2.0, 2.0 * term);
            break;
        case ScheduleKind::AmericanMortgage:
            terms.payments = inputs.term * 12.0f;
            terms.monthlyRate = std::pow(1.0 + fraction / 12.0, 1.0) - 1.0;
            terms.discountFactor = 1.0 / std::pow(1.0 + fraction / 12.0, 12.0 * term);
            break;
    }
    // In this order: the cents of the published figures depend on it.
    terms.payment = inputs.amount / (1.0 - terms.discountFactor) * terms.monthlyRate;
    terms.totalInterest = kind == ScheduleKind::Loan ? term * terms.payment - inputs.amount
                                                     : term * terms.payment * 12.0 - inputs.amount;
    return terms;
}

void printTitleBox(screenkit::Console& console, std::string_view middle) {
    const std::string indent(7, ' ');
    const std::string line(62, '\xC4');
    console.printLine(indent + "\xDA" + line + "\xBF");
    console.printLine(indent + "\xB3" + std::string(middle) + "\xB3");
    console.printLine(indent + "\xC0" + line + "\xD9");
}

void showSchedule(FinplanState& state, ScheduleKind kind, const ScheduleInputs& inputs) {
    if (inputs.amount == 0 || inputs.annualRate == 0 || inputs.term == 0) {
        showMissingEntryMessage(state);
        return;
    }
    auto& console = state.console;
    const bool printing = state.printoutOn == 1;
    const bool loan = kind == ScheduleKind::Loan;

    console.clearScreen();
    const std::string heading = loan ? LoanHeading : MortgageHeading;
    console.printLine(heading);
    screenkit::screenRuleLine(state);
    const std::string values = formatPicture(ScheduleValuesPicture, {inputs.amount, inputs.annualRate, inputs.term});
    console.printLine(values);

    const ScheduleTerms terms = scheduleTerms(kind, inputs);
    screenkit::checkFinite(state, terms.payments);
    for (double value : {terms.monthlyRate, terms.discountFactor, terms.payment, terms.totalInterest}) {
        screenkit::checkFinite(state, value);
    }
    const std::string payment = formatPicture(AmountPicture, {terms.payment});
    const std::string totalInterest =
        formatPicture(loan ? MonthsInterestPicture : YearsInterestPicture,
                      {inputs.term, inputs.annualRate, terms.totalInterest});
    console.newLine();
    console.print(PaymentLabel);
    console.printLine(payment);
    console.newLine();
    console.printLine(totalInterest);
    console.newLine();
    console.printLine(ColumnHeading);
    screenkit::screenRuleLine(state);

    if (printing) {
        console.printerPrintLine();
        console.printerPrintLine(printedTitle(kind));
        console.printerPrintLine();
        console.printerPrintLine(heading);
        screenkit::printerRuleLine(state);
        console.printerPrintLine();
        console.printerPrintLine(values);
        console.printerPrintLine();
        console.printerPrintLine(PaymentLabel + payment);
        console.printerPrintLine();
        console.printerPrintLine(totalInterest);
        console.printerPrintLine();
        console.printerPrintLine(ColumnHeading);
        screenkit::printerRuleLine(state);
    }

    console.locate(25, 20);
    console.setColors(3, 4);
    console.print(ContinuePrompt);
    state.useTextColors();
    console.setPrintWindow(11, 24);

    const double i = terms.monthlyRate;
    const double a = terms.payment;
    Ledger ledger;
    ledger.interest = i * inputs.amount;
    ledger.principal = a - ledger.interest;
    ledger.balance = inputs.amount;

    float month = 1;
    bool ended = false;
    for (; month <= terms.payments; month += 1.0f) {
        ledger.interestToDate += ledger.interest;
        ledger.principalToDate += ledger.principal;
        ledger.balance -= ledger.principal;
        checkLedger(state, ledger);
        showLine(state, printing,
                 formatPicture(TableRowPicture, {month, ledger.interest, ledger.principal, ledger.balance}));
        ledger.interest = i * ledger.balance;
        ledger.principal = a - ledger.interest;
        if (isTwelfthMonth(month)) {
            // Twelve rows, the rule and this line fill rows 11 to 24 exactly.
            const std::string yearTotal = formatPicture(
                TableTotalPicture, {ledger.interestToDate, ledger.principalToDate, ledger.balance});
            screenkit::screenRuleLine(state);
            console.print(yearTotal);
            if (printing) {
                screenkit::printerRuleLine(state);
                console.printerPrintLine(yearTotal);
                console.printerPrintLine();
            }
            const std::string key = console.waitKey();
            console.clearScreen();
            if (std::toupper(static_cast<unsigned char>(key[0])) == 'E') {
                ended = true;
                break;
            }
        }
    }

    // A schedule of no months at all (a term under one month, or negative) still
    // stops here, so that the payment and total interest above can be read.
    if (!ended && (month - 1.0f == 0.0f || !isTwelfthMonth(month - 1.0f))) {
        const std::string closing =
            formatPicture(ClosingTotalPicture, {ledger.interestToDate, ledger.principalToDate});
        screenkit::screenRuleLine(state);
        console.print(closing);
        if (printing) {
            screenkit::printerRuleLine(state);
            console.printerPrintLine(closing);
            console.printerPrintLine();
        }
        screenkit::pressEnterToContinue(state);
    }
    if (printing) console.printerEndJob();
    console.setPrintWindow(1, 25);
}

}  // namespace finplan
