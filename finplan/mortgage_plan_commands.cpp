// A mortgage with a payment frequency, prepayments or renewals on the command line: the
// schedule by period with sub-totals by year, then what it saves against the plain
// monthly mortgage of the same amount, rate and amortization.
#include <cstdio>
#include <string>
#include <vector>

#include "finplan/calc/mortgage_plan.h"
#include "finplan/command_support.h"
#include "finplan/mortgage_plan_page.h"
#include "screenkit/text/pictures.h"
#include "screenkit/text/svg_chart.h"

namespace finplan::commands {

namespace {

using screenkit::formatPicture;

constexpr std::string_view MoneyPicture = "$$#,###,###.##";
// The field between the backslashes is ten characters wide, backslashes included, which is the
// length of YYYY-MM-DD. Here and in YearPicture eight characters come before it, so the sub-totals
// stand under the columns they add up; a change to one picture needs the same change in the other.
constexpr std::string_view RowPicture = "######  \\        \\ ###,###.## ###,###.## ###,###.## ###,###.## ##,###,###.##";
constexpr std::string_view YearPicture = "Year ## \\        \\ ###,###.## ###,###.## ###,###.## ###,###.## ##,###,###.##";
constexpr std::string_view ColumnHeading =
    "Period  Date          Payment   Interest  Principal    Prepaid        Balance";

// The picture pads a short amount with spaces on the left, which would leave a gap inside a
// sentence, so they are cut off. The summary's columns pad the text again to their own width.
std::string money(double amount) {
    std::string text = formatPicture(MoneyPicture, {amount});
    return text.erase(0, text.find_first_not_of(' '));
}

std::string rate(float annualRate) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%%", screenkit::plainDecimal(static_cast<double>(annualRate), 2).c_str());
    return text;
}

std::string dateText(const std::optional<CalendarDate>& date) { return date ? screenkit::isoDateText(*date) : ""; }

// A payment's date, or an empty field when the payments have none.
void dateField(TableWriter& csv, const std::optional<CalendarDate>& date) {
    // Cells are filled from left to right, so a missing date must still use up its cell; otherwise
    // the rate that follows in a period's row would land under "date".
    if (date) csv.text(screenkit::isoDateText(*date));
    else csv.blank();
}

// "month 287", or the date when the payments have dates.
std::string payoff(const PlanTotals& totals) {
    return totals.lastDate ? screenkit::isoDateText(*totals.lastDate) : "month " + std::to_string(totals.lastMonth);
}

// The sign is written once, in front, and the division works on the positive count: 37 gives "3
// years 1 month", -14 gives "-1 year 2 months" and 0 gives "0 years 0 months". A negative span
// means the schedule runs longer than the plain mortgage.
std::string span(int months) {
    const int whole = months < 0 ? -months : months;
    std::string text = months < 0 ? "-" : "";
    text += std::to_string(whole / 12) + (whole / 12 == 1 ? " year " : " years ");
    return text + std::to_string(whole % 12) + (whole % 12 == 1 ? " month" : " months");
}

// An option left out reads as 0, the same as one given as 0; the code that lists the inputs takes
// both as not asked for.
float optionalFigure(const CommandArguments& args, std::string_view option) {
    return args.has(option) ? figure(args, option) : 0.0f;
}

// The entry field's reading accepts a minus sign, so a negative figure has to be refused here. 0
// passes.
float notBelowZero(const CommandArguments& args, std::string_view option) {
    const float value = optionalFigure(args, option);
    if (value < 0) throw UsageError("--" + std::string(option) + " below 0");
    return value;
}

// Pairs the k-th --term with the k-th --renew-rate, in the order they were typed. With neither
// given the result is empty and the mortgage keeps one rate to the end.
std::vector<Renewal> renewalsOf(const CommandArguments& args, float years) {
    const std::vector<std::string> terms = args.allValues("term");
    const std::vector<std::string> rates = args.allValues("renew-rate");
    if (terms.size() != rates.size())
        throw UsageError("--term and --renew-rate go in pairs: " + std::to_string(terms.size()) + " --term, " +
                         std::to_string(rates.size()) + " --renew-rate");
    std::vector<Renewal> renewals;
    double total = 0;
    for (std::size_t k = 0; k < terms.size(); ++k) {
        // term and figure look a value up by its option's name, so each pair is wrapped as
        // arguments of its own. That way every repeated value is read and checked just like a
        // single one.
        CommandArguments one;
        one.values = {{"term", terms[k]}, {"renew-rate", rates[k]}};
        const Renewal renewal{term(one, "term"), figure(one, "renew-rate")};
        if (renewal.annualRate <= 0) throw UsageError("--renew-rate " + rates[k] + " is not above 0");
        total += static_cast<double>(renewal.years);
        renewals.push_back(renewal);
    }
    // The terms must end before the amortization does, since a renewal needs a balance left to
    // renew. Over 10 years, terms of 5 and 4 pass, while 5 and 5 are refused because the sum
    // reaches 10. Without renewals the total is 0 and nothing is compared.
    if (!renewals.empty() && total >= static_cast<double>(years))
        throw UsageError("--term: the terms add up to " + screenkit::plainDecimal(total, 2) +
                         " years, which leaves nothing of the " + screenkit::plainDecimal(years, 2) +
                         "-year amortization to renew");
    return renewals;
}

// Reads and checks every option of the plan before anything is worked out, so a mistyped option
// ends the command with a usage error and no output. An amount or rate of 0 is let through here;
// mortgagePlanCommand refuses it.
MortgagePlanInputs planInputs(const CommandArguments& args) {
    MortgagePlanInputs in;
    in.amount = amount(args, "principal");
    in.annualRate = figure(args, "rate");
    in.years = term(args, "years");
    in.american = args.has("american");
    if (const std::string* name = args.value("frequency")) {
        const auto frequency = frequencyNamed(*name);
        if (!frequency) {
            std::string names;
            for (const FrequencyTerms& terms : PaymentFrequencies) names += (names.empty() ? "" : ", ") + std::string(terms.name);
            throw UsageError("--frequency \"" + *name + "\" is none of " + names);
        }
        in.frequency = *frequency;
    }
    if (const std::string* start = args.value("start")) {
        in.start = screenkit::isoDate(*start);
        if (!in.start) throw UsageError("--start \"" + *start + "\" is not a date YYYY-MM-DD");
    }
    // The lump sum is read in single precision and then widened, as the principal is, so
    // givenInputs can narrow both again without changing the figure.
    in.lumpSum = static_cast<double>(notBelowZero(args, "lump-sum"));
    if (const std::string* month = args.value("lump-month")) {
        if (!args.has("lump-sum")) throw UsageError("--lump-month needs --lump-sum");
        // Checking for one or two digits first means std::stoi is never given text it would throw
        // on. Anything else becomes 0 and fails the range check below with the same message: "07"
        // is month 7, while "13", "+7" and "007" are refused.
        const bool digits = !month->empty() && month->size() <= 2 && month->find_first_not_of("0123456789") == std::string::npos;
        in.lumpMonth = digits ? std::stoi(*month) : 0;
        if (in.lumpMonth < 1 || in.lumpMonth > 12) throw UsageError("--lump-month \"" + *month + "\" is not a month 1 to 12");
    }
    in.increasePercent = notBelowZero(args, "increase");
    in.renewals = renewalsOf(args, in.years);
    return in;
}

// Ends the command when a run stopped on an arithmetic error. Row 0 means that the payment itself
// could not be worked out; any other row is the period reached, as in "period 12 of the schedule".
void requireWhole(const MortgagePlanRun& run, const char* which) {
    if (!run.error) return;
    arithmeticFailure(run.error->fault, run.error->row == 0 ? std::string("the payment of ") + which
                                                             : std::string("period ") + std::to_string(run.error->row) +
                                                                   " of " + which);
}

// The figures it was computed from, in the order of the options.
struct GivenInputs {
    std::vector<std::string> texts;  // storage for the inputs' texts
    std::vector<Input> inputs;
};

// Lists what the table or page was computed from. Principal, rate, years, compounding and
// frequency are always there; the others appear only when they have an effect, so a lump sum of 0
// is not listed.
GivenInputs givenInputs(const MortgagePlanInputs& in) {
    GivenInputs given;
    given.inputs = {{"principal", static_cast<float>(in.amount)},
                    {"rate", in.annualRate},
                    {"years", in.years},
                    {"compounding", 0, in.american ? "american" : "canadian"},
                    {"frequency", 0, termsOf(in.frequency).name}};
    if (in.start) {
        // The input holds only a view of this text, so the string must stay where it is. Moving
        // the vector out with the result keeps it in place, but adding a second text could move
        // the first and leave its view dangling. Reserve room before storing more.
        given.texts.push_back(screenkit::isoDateText(*in.start));
        given.inputs.push_back({"start", 0, given.texts.back()});
    }
    if (in.lumpSum > 0) given.inputs.push_back({"lump-sum", static_cast<float>(in.lumpSum)});
    if (in.lumpMonth != 0) given.inputs.push_back({"lump-month", static_cast<float>(in.lumpMonth)});
    if (in.increasePercent > 0) given.inputs.push_back({"increase", in.increasePercent});
    for (const Renewal& renewal : in.renewals) {
        given.inputs.push_back({"term", renewal.years});
        given.inputs.push_back({"renew-rate", renewal.annualRate});
    }
    return given;
}

// Counted from the plain mortgage, so an earlier end gives a positive number: 300 months against
// 263 saves 37.
int monthsSaved(const PlanTotals& plan, const PlanTotals& plain) { return plain.lastMonth - plan.lastMonth; }

// Steps through the schedule again and hands over each row as soon as it is built, so a long
// schedule is never held in memory. The runs passed in are used only for their totals.
void writeCsv(const CommandArguments& args, const OutputSink& write, const MortgagePlanInputs& in,
              const MortgagePlanRun& plan, const MortgagePlanRun& plain) {
    const GivenInputs given = givenInputs(in);
    TableWriter csv = tableWithInputs(args,
                                      {"row", "period", "year", "month", "date", "rate", "payment", "interest",
                                       "principal", "prepayment", "balance", "payments", "total_interest",
                                       "interest_saved", "months_saved"},
                                      given.inputs);
    MortgagePlanRun run = startMortgagePlan(in);
    // column moves on to the named cell, so the first payment stands under "rate" and "payment",
    // with the cells before them left empty.
    csv.text("payment").column("rate").figure(static_cast<double>(in.annualRate), RatePlaces);
    csv.figure(run.payment, MoneyPlaces).endRow();
    write(csv.take());
    while (const auto line = nextPlanLine(run)) {
        const bool payment = line->kind == PlanLineKind::Payment;
        // By the time a renewed line comes back, run.payment already holds the new payment. The
        // "renewal" row is written before the row of the first period paid at that rate.
        if (payment && line->renewed) {
            csv.text("renewal").figure(static_cast<double>(line->period), WholePlaces);
            csv.column("rate").figure(static_cast<double>(line->annualRate), RatePlaces);
            csv.figure(run.payment, MoneyPlaces).endRow();
        }
        csv.text(payment ? "period" : "subtotal").figure(static_cast<double>(line->period), WholePlaces);
        csv.figure(line->year, WholePlaces).figure(line->month, WholePlaces);
        dateField(csv, line->date);
        csv.figure(static_cast<double>(line->annualRate), RatePlaces).figure(line->payment, MoneyPlaces);
        csv.figure(line->interest, MoneyPlaces).figure(line->principal, MoneyPlaces);
        csv.figure(line->prepayment, MoneyPlaces).figure(line->balance, MoneyPlaces).endRow();
        write(csv.take());
    }
    // The count of payments goes under "period" as well as "payments", and the month of the last
    // payment under "month".
    for (const auto& [name, totals] : {std::pair{"schedule", plan.totals}, std::pair{"plain_monthly", plain.totals}}) {
        csv.text(name).figure(static_cast<double>(totals.payments), WholePlaces).blank();
        csv.figure(totals.lastMonth, WholePlaces);
        dateField(csv, totals.lastDate);
        csv.column("payments").figure(static_cast<double>(totals.payments), WholePlaces);
        csv.figure(totals.interest, MoneyPlaces).endRow();
    }
    // Both savings are the plain mortgage less the plan, and turn negative when the plan costs
    // more or lasts longer.
    csv.text("saved").column("interest_saved").figure(plain.totals.interest - plan.totals.interest, MoneyPlaces);
    csv.figure(monthsSaved(plan.totals, plain.totals), WholePlaces).endRow();
    write(csv.finish());
}

// Writes the terms in sentences, then the schedule line by line from a fresh run, then the two
// mortgages side by side from the totals already known.
void writeText(const OutputSink& write, const MortgagePlanInputs& in, const MortgagePlanRun& plan,
               const MortgagePlanRun& plain) {
    const auto line = [&](const std::string& text) { write(text + "\n"); };
    const FrequencyTerms& frequency = termsOf(in.frequency);
    MortgagePlanRun run = startMortgagePlan(in);
    line(std::string(in.american ? "American" : "Canadian") + " mortgage of " + money(in.amount) + " at " +
         rate(in.annualRate) + ", amortized over " + screenkit::plainDecimal(static_cast<double>(in.years), 2) +
         " years");
    line(std::string(frequency.name) + " payments, " + std::to_string(frequency.perYear) + " a year, of " +
         money(run.payment) + (in.start ? ", the first on " + screenkit::isoDateText(*in.start) : ""));
    if (in.lumpSum > 0)
        line("Lump sum of " + money(in.lumpSum) + " once a year, " +
             (in.lumpMonth == 0 ? std::string("with the payment that completes the year")
                                : "with the first payment in month " + std::to_string(in.lumpMonth)));
    if (in.increasePercent > 0) line("Regular payment raised by " + rate(in.increasePercent));
    // Each term is counted from the renewal before it, while the text counts from the start of the
    // mortgage, so the terms are added up: 5 and then 3 are shown as 5 and 8 years.
    double termEnd = 0;
    for (const Renewal& renewal : in.renewals) {
        termEnd += static_cast<double>(renewal.years);
        line("Renewed after " + screenkit::plainDecimal(termEnd, 2) + " years at " + rate(renewal.annualRate));
    }
    line("");
    line(std::string(ColumnHeading));
    const std::string rule(ColumnHeading.size(), '-');
    line(rule);
    while (const auto row = nextPlanLine(run)) {
        if (row->kind == PlanLineKind::YearTotal) {
            line(rule);
            line(formatPicture(YearPicture, {static_cast<float>(row->year), dateText(row->date), row->payment,
                                             row->interest, row->principal, row->prepayment, row->balance}));
            line("");
            continue;
        }
        if (row->renewed)
            line("Renewed at " + rate(row->annualRate) + ": payment " + money(run.payment) + " from period " +
                 std::to_string(row->period));
        line(formatPicture(RowPicture, {static_cast<double>(row->period), dateText(row->date), row->payment,
                                        row->interest, row->principal, row->prepayment, row->balance}));
    }
    // Pads on the left to 18 characters. Capping the size at 18 matters because the subtraction is
    // unsigned: a longer text would otherwise ask for an enormous number of spaces. With the cap
    // it gets none and simply runs wider.
    const auto column = [](const std::string& text) { return std::string(18 - std::min<std::size_t>(18, text.size()), ' ') + text; };
    line("                            This schedule     Plain monthly");
    line("Payments              " + column(std::to_string(plan.totals.payments)) +
         column(std::to_string(plain.totals.payments)));
    line("Paid off              " + column(payoff(plan.totals)) + column(payoff(plain.totals)));
    line("Total interest        " + column(money(plan.totals.interest)) + column(money(plain.totals.interest)));
    line("Interest saved        " + column(money(plain.totals.interest - plan.totals.interest)));
    line("Time saved            " + column(span(monthsSaved(plan.totals, plain.totals))));
}

// The page by year: a first run has counted the years, a second keeps those the page shows.
std::string planPage(const MortgagePlanInputs& in, const MortgagePlanRun& plan, const MortgagePlanRun& plain) {
    const GivenInputs given = givenInputs(in);
    MortgagePlanPage page;
    page.title = std::string(in.american ? "American" : "Canadian") + " mortgage, " +
                 std::string(termsOf(in.frequency).name) + " payments: schedule and what it saves";
    page.given = givenFigures(given.inputs);
    page.annualRate = in.annualRate;
    // Rounds up, so that a part year counts as a year: at 26 payments a year, 26 payments make 1
    // year, 27 make 2 and 600 make 24. The number is needed before the run starts because it sets
    // how many years share a row.
    const std::size_t years = static_cast<std::size_t>((plan.totals.payments - 1) / termsOf(in.frequency).perYear) + 1;
    page.yearsPerRow = screenkit::rowStride(years);
    MortgagePlanRun run = startMortgagePlan(in);
    // Taken before the first step, while the run still holds the payment the mortgage starts with;
    // a renewal replaces it.
    page.payment = run.payment;
    std::size_t year = 0;
    while (const auto line = nextPlanLine(run)) {
        if (line->kind == PlanLineKind::Payment) {
            // The two lists run in parallel, an entry in one belonging to the same entry in the
            // other. The payment is saved at once because the next renewal overwrites it in the
            // run.
            if (line->renewed) {
                page.renewals.push_back(*line);
                page.renewalPayments.push_back(run.payment);
            }
            continue;
        }
        // Only year totals get this far, so `year` numbers them from 1. It has to advance for the
        // years that are not shown too.
        if (screenkit::rowShown(++year, years, page.yearsPerRow)) page.years.push_back(*line);
    }
    page.plan = plan.totals;
    page.plain = plain.totals;
    return mortgagePlanPageHtml(page);
}

}  // namespace

// Goes by the presence of an option and not its value, so --lump-sum 0 counts, while --frequency
// monthly alone does not. --lump-month or --renew-rate without its partner counts as well, and
// planInputs then answers with a message naming what is missing.
bool wantsMortgagePlan(const CommandArguments& args) {
    for (const char* option : {"start", "lump-sum", "lump-month", "increase", "term", "renew-rate"})
        if (args.has(option)) return true;
    const std::string* frequency = args.value("frequency");
    return frequency && *frequency != "monthly";
}

// Both mortgages are run to their end and checked before the first write, so an arithmetic error
// in either leaves no partial output. The writers then repeat the plan's run from the same inputs,
// which is why they don't look for errors again.
void mortgagePlanCommand(const CommandArguments& args, const OutputSink& write) {
    const MortgagePlanInputs in = planInputs(args);
    // The years need no test here, as term has already required more than 0.
    requireEntries(in.amount == 0 || in.annualRate == 0, "--principal, --rate and --years");
    const MortgagePlanRun plan = finishedPlan(in);
    requireWhole(plan, "the schedule");
    const MortgagePlanRun plain = finishedPlan(plainMonthly(in));
    requireWhole(plain, "the plain monthly schedule");
    if (args.html) write(planPage(in, plan, plain));
    else if (args.csv) writeCsv(args, write, in, plan, plain);
    else writeText(write, in, plan, plain);
}

}  // namespace finplan::commands
