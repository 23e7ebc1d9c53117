// Loans and mortgages on the command line: a payment schedule written as its months are
// worked out, and the table of ten mortgages side by side.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finplan/calc/mortgage_comparisons.h"
#include "finplan/command_support.h"
#include "finplan/mortgage_comparisons.h"
#include "finplan/mortgage_schedule.h"
#include "finplan/schedule_page.h"
#include "screenkit/text/svg_chart.h"
#include "screenkit/screens/printout.h"

namespace finplan::commands {

namespace {

// These words fill the "row" column of the CSV form. Month leaves the switch for the return below,
// which also covers a value outside the enum.
const char* lineKindName(ScheduleLineKind kind) {
    switch (kind) {
        case ScheduleLineKind::YearTotal: return "subtotal";
        case ScheduleLineKind::ClosingTotal: return "total";
        case ScheduleLineKind::Month: break;
    }
    return "month";
}

const char* scheduleTitle(ScheduleKind kind) {
    switch (kind) {
        case ScheduleKind::CanadianMortgage: return "Canadian mortgage: payment and schedule";
        case ScheduleKind::AmericanMortgage: return "American mortgage: payment and schedule";
        case ScheduleKind::Loan: break;
    }
    return "Regular monthly payments on a loan";
}

// The page by year: a first run counts the years, a second keeps those the page shows,
// so that a schedule of millions of months is never held.
std::string schedulePage(const ScheduleRun& start, const std::vector<Input>& given) {
    // Each pass works on its own copy of the run, because nextScheduleLine moves its argument
    // forward; start must stay at the beginning for the second pass. Each line that is not a month
    // is counted, the closing total included.
    std::size_t years = 0;
    for (ScheduleRun count = start; const auto line = nextScheduleLine(count);)
        if (line->kind != ScheduleLineKind::Month) ++years;
    SchedulePage page;
    page.title = scheduleTitle(start.summary.kind);
    page.given = givenFigures(given);
    // The screen's words for the figures above its table.
    labelGivenFigures(page.given, start.summary.kind == ScheduleKind::Loan
                                      ? std::vector<std::string>{"Loan Amount", "Interest Rate", "Term in Months"}
                                      : std::vector<std::string>{"Mortgage Amount", "Interest Rate", "Term in Years",
                                                                 "Compounding"});
    page.payment = start.summary.terms.payment;
    page.totalInterest = start.summary.terms.totalInterest;
    // The stride depends on the full count, which is why the counting pass has to end before any
    // year is kept.
    page.yearsPerRow = screenkit::rowStride(years);
    std::size_t year = 0;
    for (ScheduleRun run = start; const auto line = nextScheduleLine(run);) {
        // The order of the two tests matters: a month line stops at the first, so year goes up
        // only at total lines. After 24 month lines and two year totals it stands at 2, whether or
        // not those totals are shown.
        if (line->kind == ScheduleLineKind::Month || !screenkit::rowShown(++year, years, page.yearsPerRow)) continue;
        page.years.push_back({static_cast<long>(year), line->month, line->interest, line->principal, line->balance,
                              line->kind == ScheduleLineKind::ClosingTotal});
    }
    return schedulePageHtml(page);
}

// Writes one schedule as a page, CSV or text, with html taking precedence over csv. Missing
// entries are refused first, then arithmetic errors, and only then is anything written. The
// entries argument holds the option names for the missing-entry message, and given holds the
// inputs to repeat in the page or the CSV.
void writeSchedule(const CommandArguments& args, const OutputSink& write, ScheduleKind kind,
                   const ScheduleInputs& inputs, const char* entries, const std::vector<Input>& given) {
    const ScheduleRun start = startSchedule(kind, inputs);
    requireEntries(start.summary.missingEntry, entries);
    // Tested ahead of the first write, so that a fault in a late month is reported in place of a
    // schedule broken off halfway. Row 0 stands for the payment, which is worked out before any
    // month.
    if (const auto error = errorOfRun(start, nextScheduleLine)) {
        arithmeticFailure(error->fault,
                          error->row == 0 ? "the payment, before month 1" : rowLabel("month", error->row));
    }
    // A copy for the CSV and text forms to move along; the page takes its own copies from start.
    ScheduleRun run = start;
    if (args.html) {
        write(schedulePage(start, given));
        return;
    }
    if (args.csv) {
        TableWriter csv = tableWithInputs(
            args, {"row", "month", "interest", "principal", "balance", "payment", "total_interest"}, given);
        const ScheduleTerms& terms = start.summary.terms;
        // The payment row comes first and uses the last two columns. Its word, four blanks and two
        // figures make up the seven columns of the heading.
        csv.text("payment").blank().blank().blank().blank();
        csv.figure(terms.payment, MoneyPlaces).figure(terms.totalInterest, MoneyPlaces).endRow();
        // The text is handed on after each row instead of being gathered to the end, so a very
        // long schedule does not pile up in memory.
        write(csv.take());
        while (const auto line = nextScheduleLine(run)) {
            // Schedule lines stop at the balance; the payment and total_interest columns belong to
            // the payment row alone.
            csv.text(lineKindName(line->kind)).figure(line->month, WholePlaces);
            csv.figure(line->interest, MoneyPlaces).figure(line->principal, MoneyPlaces);
            // The closing total shows no balance.
            if (line->kind == ScheduleLineKind::ClosingTotal) csv.blank();
            else csv.figure(line->balance, MoneyPlaces);
            csv.endRow();
            write(csv.take());
        }
        write(csv.finish());
        return;
    }
    // Here too each line is passed on as soon as it is worked out, after the heading.
    screenkit::CommandLineTextStream text(write);
    text.add(scheduleHeadingPrintout(start.summary));
    while (const auto line = nextScheduleLine(run)) text.add(scheduleLinePrintout(*line));
}

}  // namespace

// The term is in months here and in years for a mortgage. The inputs must be listed as principal,
// rate and term, because schedulePage labels them by position.
void loanCommand(const CommandArguments& args, const OutputSink& write) {
    const ScheduleInputs inputs{amount(args, "principal"), figure(args, "rate"), term(args, "months")};
    writeSchedule(
        args, write, ScheduleKind::Loan, inputs, "--principal, --rate and --months",
        {{"principal", static_cast<float>(inputs.amount)}, {"rate", inputs.annualRate}, {"months", inputs.term}});
}

// Options that call for a mortgage plan hand the whole command over before any input is read here.
// Otherwise the mortgage is Canadian unless "american" is given. Compounding is a word, not a
// number, so its input carries 0 and the text; it must stay fourth to meet its label on the page.
void mortgageCommand(const CommandArguments& args, const OutputSink& write) {
    if (wantsMortgagePlan(args)) return mortgagePlanCommand(args, write);
    const ScheduleInputs inputs{amount(args, "principal"), figure(args, "rate"), term(args, "years")};
    const bool american = args.has("american");
    writeSchedule(args, write, american ? ScheduleKind::AmericanMortgage : ScheduleKind::CanadianMortgage, inputs,
                  "--principal, --rate and --years",
                  {{"principal", static_cast<float>(inputs.amount)},
                   {"rate", inputs.annualRate},
                   {"years", inputs.term},
                   {"compounding", 0, american ? "american" : "canadian"}});
}

namespace {

// Turns the word into the number that the comparison takes. The option must be present, since its
// value is used without a test. The match is exact, so "Rate" is refused just as an unknown word
// is.
std::int16_t comparisonVariable(const CommandArguments& args) {
    const std::string& vary = *args.value("vary");
    if (vary == "amount") return 1;
    if (vary == "rate") return 2;
    if (vary == "years") return 3;
    throw UsageError("--vary \"" + vary + "\" is none of amount, rate and years");
}

}  // namespace

std::string compareMortgagesCommand(const CommandArguments& args) {
    // Braces make the options be read from left to right, so with several bad ones the first in
    // this order is reported.
    const ComparisonInputs inputs{amount(args, "principal"), figure(args, "rate"), term(args, "years"),
                                  comparisonVariable(args), figure(args, "step")};
    const MortgageComparison comparison = compareMortgageFigures(inputs);
    // The step is not among the entries named here; only the three figures that describe the
    // mortgage are.
    requireEntries(comparison.missingEntry, "--principal, --rate and --years");
    if (comparison.error)
        arithmeticFailure(comparison.error->fault, "row " + std::to_string(comparison.error->row) + " of the table");
    if (!args.csv) return screenkit::commandLineText(comparisonTable(comparison));
    // The inputs go along with the table, including which figure was varied and by what step, so
    // that the CSV can be understood by itself.
    TableWriter csv =
        tableWithInputs(args, {"row", "years", "rate", "amount", "payment", "total_interest", "total_payments"},
                        {{"principal", static_cast<float>(inputs.amount)},
                         {"rate", inputs.annualRate},
                         {"years", inputs.years},
                         {"vary", 0, *args.value("vary")},
                         {"step", inputs.increment}});
    // The cells must follow the order of the headings above: years, rate and amount describe the
    // mortgage, and the three after them are its results.
    for (const ComparisonRow& row : comparison.rows) {
        csv.text("mortgage").figure(row.years, WholePlaces).figure(row.annualRate, RatePlaces);
        csv.figure(row.amount, MoneyPlaces).figure(row.payment, MoneyPlaces);
        csv.figure(row.totalInterest, MoneyPlaces).figure(row.totalPayments, MoneyPlaces).endRow();
    }
    return csv.finish();
}

}  // namespace finplan::commands
