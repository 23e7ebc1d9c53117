/*
 * Lays out an already computed mortgage plan as one HTML page; no schedule is worked out here,
 * only text made from figures and two differences taken at the end. Tables and charts are filled
 * first and then handed to the page object, so the order of those calls is the order on the page.
 * A single pass over the years fills two tables and two charts together, which keeps them in
 * agreement. The comparison with the plain mortgage closes the page, and the finished text is
 * returned.
 */
#include "finplan/mortgage_plan_page.h"

#include "screenkit/text/html_page.h"
#include "screenkit/text/table_writer.h"

#include <tuple>

namespace finplan {

namespace {

using screenkit::HtmlCell;
using screenkit::moneyText;

std::string whole(double value) { return screenkit::tableFigureText(value, 0); }
std::string rateText(float rate) { return screenkit::percentText(static_cast<double>(rate), 2); }
// A missing date gives an empty cell rather than no cell, so the cells after it stay under their
// own headings.
HtmlCell dateCell(const std::optional<CalendarDate>& date) {
    return {date ? screenkit::isoDateText(*date) : "", "date"};
}

}  // namespace

std::string mortgagePlanPageHtml(const MortgagePlanPage& page) {
    screenkit::HtmlPage html(page.title);
    html.table(givenFiguresTable(page.given));
    screenkit::HtmlTable payment{"The regular payment", {"Rate", "Payment"}, {true, true}, {}};
    // Holds the starting rate and first payment only; later rates and payments go into the
    // renewals table below.
    payment.rows.push_back({{{rateText(page.annualRate), "rate", true}, {moneyText(page.payment), "payment", true}},
                            "payment"});
    html.table(payment);
    // A mortgage without renewals gets no renewals table at all, not an empty one.
    if (!page.renewals.empty()) {
        screenkit::HtmlTable renewals{"The renewals", {"From payment", "Rate", "Payment"}, {true, true, true}, {}};
        for (std::size_t k = 0; k < page.renewals.size(); ++k) {
            // The two vectors run in parallel: renewalPayments[k] belongs to renewals[k]. The
            // index is not checked, so the caller must fill both to the same length. The payment
            // shown comes from renewalPayments, not from the line's own payment.
            const PlanLine& at = page.renewals[k];
            renewals.rows.push_back({{{whole(static_cast<double>(at.period)), "period", true},
                                      {rateText(at.annualRate), "rate", true},
                                      {moneyText(page.renewalPayments[k]), "payment", true}},
                                     "renewal"});
        }
        html.table(renewals);
    }

    const bool single = page.yearsPerRow == 1;
    // This phrase goes into both table titles and both chart descriptions, so they agree on which
    // years are shown. With yearsPerRow 5 the title reads "Paid in each year, every 5th year and
    // the last"; with 1 it is just "Paid in each year".
    const std::string every = single ? "" : ", every " + std::to_string(page.yearsPerRow) + "th year and the last";
    // The flags match the headings one for one, false for the year and the date and true for the
    // figures. A new column needs a heading, a flag and a cell in the loop below, all at the same
    // position.
    screenkit::HtmlTable table{"Paid in each year" + every,
                               {"Year", "Last payment", "Date", "Rate", "Payments", "Interest", "Principal",
                                "Prepaid", "Balance"},
                               {false, true, false, true, true, true, true, true, true},
                               {}};
    screenkit::HtmlTable paidTable{"Interest, principal and prepayments in each year" + every,
                                   {"Year", "Interest", "Principal", "Prepaid"},
                                   {false, true, true, true},
                                   {}};
    screenkit::Chart balance{screenkit::ChartKind::Lines, "The balance at the end of each year", "", {},
                             {{"Balance", {}}}, "$"};
    // The order of the series matters twice: the loop fills them by index 0, 1 and 2, and the
    // description below calls interest the lowest part and prepayments the top.
    screenkit::Chart paid{screenkit::ChartKind::StackedBars, "Interest, principal and prepayments paid in each year",
                          "", {}, {{"Interest", {}}, {"Principal", {}}, {"Prepaid", {}}}, "$"};
    // The years were already thinned by the caller, so each entry becomes a row and a chart point;
    // yearsPerRow affects only the wording here.
    for (const PlanLine& year : page.years) {
        const std::string label = std::to_string(year.year);
        table.rows.push_back({{{label, "year"},
                               {whole(static_cast<double>(year.period)), "period", true},
                               dateCell(year.date),
                               {rateText(year.annualRate), "rate", true},
                               {moneyText(year.payment), "payment", true},
                               {moneyText(year.interest), "interest", true},
                               {moneyText(year.principal), "principal", true},
                               {moneyText(year.prepayment), "prepayment", true},
                               {moneyText(year.balance), "balance", true}},
                              "subtotal"});
        paidTable.rows.push_back({{{label, "year"},
                                   {moneyText(year.interest), "interest", true},
                                   {moneyText(year.principal), "principal", true},
                                   {moneyText(year.prepayment), "prepayment", true}},
                                  "subtotal"});
        // Each year adds one label and one value to each series, so the value at a given position
        // belongs to the label at that position.
        balance.points.push_back(label);
        paid.points.push_back(label);
        balance.series[0].values.push_back(year.balance);
        paid.series[0].values.push_back(year.interest);
        paid.series[1].values.push_back(year.principal);
        paid.series[2].values.push_back(year.prepayment);
    }
    // Counts the rows shown, not the length of the mortgage: rows for years 5, 10, 15, 20 and 25
    // give "5 years", and a single row gives "1 year".
    const std::string rows = std::to_string(page.years.size()) + " year" + (page.years.size() == 1 ? "" : "s");
    balance.description =
        "Line chart of the balance owed after each year" + every + ", " + rows + " shown, from the table beside it.";
    paid.description = "Stacked bars: the interest (lowest part), the principal and the prepayments (top part) paid "
                       "in each year" + every + ", " + rows + " shown, from the table beside it.";
    html.section("The balance").chart(balance, table);
    html.section("What was paid").chart(paid, paidTable);

    html.section("Beside the plain monthly mortgage");
    screenkit::HtmlTable compared{"This schedule and the plain monthly mortgage",
                                  {"Schedule", "Payments", "Last month", "Paid off", "Total interest"},
                                  {false, true, true, false, true},
                                  {}};
    // Both tuples have the same type, since the string literals become const char* whatever their
    // length; the braced list in this loop could not be deduced otherwise.
    for (const auto& [name, kind, totals] :
         {std::tuple{"This schedule", "schedule", page.plan}, std::tuple{"Plain monthly", "plain_monthly", page.plain}}) {
        compared.rows.push_back({{{name},
                                  {whole(static_cast<double>(totals.payments)), "payments", true},
                                  {whole(totals.lastMonth), "month", true},
                                  dateCell(totals.lastDate),
                                  {moneyText(totals.interest), "total_interest", true}},
                                 kind});
    }
    html.table(compared);
    screenkit::HtmlTable saved{"What it saves", {"Interest saved", "Months saved"}, {true, true}, {}};
    // Plain minus plan, so a positive figure is a saving: a plain mortgage ending in month 300
    // against a plan ending in month 252 shows 48. A plan that costs more or runs longer gives a
    // negative figure.
    saved.rows.push_back({{{moneyText(page.plain.interest - page.plan.interest), "interest_saved", true},
                           {whole(page.plain.lastMonth - page.plan.lastMonth), "months_saved", true}},
                          "saved"});
    html.table(saved);
    return html.finish();
}

}  // namespace finplan
