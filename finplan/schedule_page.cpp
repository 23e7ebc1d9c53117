/*
 * Turns year rows, whose interest and principal are sums to date, into a page with the balance in
 * one section and the amounts paid in another. One pass over the rows fills both tables and both
 * charts, so a chart has one point for each row of the table shown with it. The amounts paid are
 * not in the input: they are differences between neighbouring rows, so the rows must come in
 * ascending order of year.
 */
#include "finplan/schedule_page.h"

#include "screenkit/text/html_page.h"
#include "screenkit/text/table_writer.h"

namespace finplan {

namespace {

using screenkit::moneyText;

// The table title, the chart title and the chart's description share this wording, so they agree
// on the span. With 5 years a row it gives "each 5 years up to the year shown". The last row may
// span fewer: a 12-year schedule has rows 5, 10 and 12, and row 12 covers two years.
std::string yearsCovered(std::size_t yearsPerRow) {
    return yearsPerRow == 1 ? "each year" : "each " + std::to_string(yearsPerRow) + " years up to the year shown";
}

}  // namespace

std::string schedulePageHtml(const SchedulePage& page) {
    screenkit::HtmlPage html(page.title);
    html.table(givenFiguresTable(page.given));
    screenkit::HtmlTable payment{"The payment", {page.paymentHeading, "Total interest"}, {true, true}, {}};
    payment.rows.push_back({{{moneyText(page.payment), "payment", true},
                             {moneyText(page.totalInterest), "total_interest", true}},
                            "payment"});
    html.table(payment);

    // With one row a year the titles need no qualifier and `every` stays empty; with 5 it reads ",
    // every 5th year and the last".
    const bool single = page.yearsPerRow == 1;
    const std::string every = single ? "" : ", every " + std::to_string(page.yearsPerRow) + "th year and the last";
    screenkit::HtmlTable table{"The schedule by year" + every,
                               {"Year", page.periodHeading, "Interest to date", "Principal to date", "Balance"},
                               {false, true, true, true, true},
                               {}};
    screenkit::HtmlTable paidTable{"Paid in " + yearsCovered(page.yearsPerRow),
                                   {"Year", single ? "Interest in the year" : "Interest in the years",
                                    single ? "Principal in the year" : "Principal in the years"},
                                   {false, true, true},
                                   {}};
    screenkit::Chart balance{screenkit::ChartKind::Lines, "The balance at the end of each year", "", {},
                             {{"Balance", {}}}, "$"};
    screenkit::Chart paid{screenkit::ChartKind::StackedBars,
                          "Interest and principal paid in " + yearsCovered(page.yearsPerRow), "", {},
                          {{"Interest", {}}, {"Principal", {}}}, "$"};
    // Sums as of the row before. Starting at zero makes the first row's difference its whole sum
    // to date.
    double interestBefore = 0;
    double principalBefore = 0;
    for (const ScheduleYearRow& year : page.years) {
        // Interest to date of 1,000 and then 1,900 gives 900 for the second row, whether the rows
        // stand one year apart or five.
        const double interest = year.interestToDate - interestBefore;
        const double principal = year.principalToDate - principalBefore;
        interestBefore = year.interestToDate;
        principalBefore = year.principalToDate;
        const std::string label = std::to_string(year.year);
        // A closing row still shows its balance, but under no column name, and is marked as the
        // total instead of a subtotal.
        table.rows.push_back({{{label},
                               {screenkit::tableFigureText(year.lastPeriod, 0), page.periodColumn, true},
                               {moneyText(year.interestToDate), "interest", true},
                               {moneyText(year.principalToDate), "principal", true},
                               // The CSV's closing total leaves the balance to the month above it.
                               {moneyText(year.balance), year.closing ? "" : "balance", true}},
                              year.closing ? "total" : "subtotal",
                              year.closing});
        // The differences carry no column name, since they are worked out here and are not figures
        // of the schedule rows.
        paidTable.rows.push_back({{{label}, {moneyText(interest), "", true}, {moneyText(principal), "", true}},
                                  "paid_in_year"});
        // Labels and values are added in step, so the value at an index belongs to the label at
        // that index. Series 0 is the interest and series 1 the principal, as the description's
        // lower and upper parts say.
        balance.points.push_back(label);
        paid.points.push_back(label);
        balance.series[0].values.push_back(year.balance);
        paid.series[0].values.push_back(interest);
        paid.series[1].values.push_back(principal);
    }
    // Counts the rows shown, not the years of the term: rows 5, 10 and 12 give "3 years".
    const std::string rows = std::to_string(page.years.size()) + " year" + (page.years.size() == 1 ? "" : "s");
    balance.description = "Line chart of the balance owed after each year" + every + ", " + rows +
                          " shown, from the table beside it.";
    paid.description = "Stacked bars: the interest (lower part) and the principal (upper part) paid in " +
                       yearsCovered(page.yearsPerRow) + ", " + rows + " shown, from the table beside it.";
    html.section("The balance").chart(balance, table);
    html.section("Interest and principal").chart(paid, paidTable);
    return html.finish();
}

}  // namespace finplan
