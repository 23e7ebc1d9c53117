/*
 * Turns computed report figures into text lines, and those lines into printouts. The line
 * functions each fill one picture with values; the printout functions wrap such lines with the
 * blank lines, headings and rules that surround them on paper. transactionsPrintout and
 * currentValuePrintout join these pieces into a whole report in the order title, headings, rows,
 * rule, totals. Nothing here computes a figure or keeps state, so the same rows give the same text
 * wherever they are shown.
 */
#include "fundbook/report_lines.h"

#include "screenkit/text/pictures.h"

namespace fundbook {

namespace {

// The fields stand in the order of the values recordLine passes: two texts, then price, shares,
// fees, dividends and book cost. A change to one list needs the same change in the other.
constexpr const char* RecordLinePicture =
    " \\       \\\\      \\ ##,####.####   #,###.####   #,###.##  #,###.##   ###,###.##";
// Sums get wider fields than single records: shares have ###,###.#### here against #,###.#### in a
// record line.
constexpr const char* TotalsLinePicture =
    " TOTALS:                        ###,###.####                      #,###,###.##";
constexpr const char* AverageLinePicture = " AVERAGE BOOK COST PER SHARE = $$##,###.####";
constexpr const char* ValueLinePicture =
    " PRICE =$$#,###.## :VALUE =$$###,###.## :GAIN$ =$$###,###.##  :GAIN% =####.#%";
constexpr const char* FundNamePicture = " \\                                  \\ ";
constexpr const char* FundValuesPicture =
    "        ###,###.####  #,###,###.## #,###.##  #,###,###.##  #,###,###.##  ###.#";
// The column for the price is left blank, because a sum over several funds has no single price;
// portfolioTotalsLine therefore passes five values where fundValuesLine passes six.
constexpr const char* PortfolioTotalsPicture =
    " TOTALS:###,###.####  #,###,###.##           #,###,###.##  #,###,###.##  ###.#";
constexpr const char* ValuePrinterTitle = "                                    CURRENT VALUE";
// These differ from the ValueScreenHeading texts by one more space before the gain columns, so the
// two pairs cannot be exchanged.
constexpr const char* ValuePrinterHeading1 =
    " NAME OF      NUMBER          BOOK     CURR          CURR         GAIN/   GAIN/";
constexpr const char* ValuePrinterHeading2 =
    " FUND         SHARES          COST    PRICE         TOTAL        LOSS $  LOSS %";

// A fund's block is three lines (blank, name, figures), so 18 funds take 54 lines before the fill.
constexpr int FundsPerPrinterPage = 18;

screenkit::PrintoutLine blankLine() { return {}; }
screenkit::PrintoutLine pageFill() { return {"", 1, true}; }

// The two arguments must be different lists, since inserting a vector's own range into itself is
// undefined.
void append(screenkit::Printout& to, const screenkit::Printout& more) { to.insert(to.end(), more.begin(), more.end()); }

}  // namespace

std::string recordLine(const calc::TransactionRow& row) {
    return screenkit::formatPicture(RecordLinePicture, {row.typeName, row.dateText, row.pricePerShare, row.shares,
                                                        row.fees, row.cashDividends, row.bookCost});
}

std::string transactionTotalsLine(const calc::ReportTotals& totals) {
    return screenkit::formatPicture(TotalsLinePicture, {totals.reportShares, totals.reportBookCost});
}

std::string averageCostLine(float average) { return screenkit::formatPicture(AverageLinePicture, {average}); }

std::string holdingValueLine(float price, const calc::HoldingValue& holding) {
    return screenkit::formatPicture(ValueLinePicture, {price, holding.value, holding.gain, holding.percent});
}

std::string fundNameLine(std::string_view name) {
    return screenkit::formatPicture(FundNamePicture, {std::string(name)});
}

std::string fundValuesLine(const calc::FundValueRow& row) {
    return screenkit::formatPicture(FundValuesPicture,
                                    {row.shares, row.bookCost, row.price, row.value, row.gain, row.gainPercent});
}

std::string portfolioTotalsLine(const calc::PortfolioValueTotals& total) {
    return screenkit::formatPicture(PortfolioTotalsPicture,
                                    {total.shares, total.bookCost, total.value, total.gain, total.gainPercent});
}

screenkit::Printout reportHeaderPrintout(std::string_view header) {
    return {{" " + std::string(header)}, blankLine()};
}

screenkit::Printout transactionsTitlePrintout(std::string_view title) {
    return {{std::string(30, ' ') + std::string(title)}, blankLine()};
}

screenkit::Printout transactionsHeadingsPrintout() {
    return {{std::string(TransactionsHeading1)}, {std::string(TransactionsHeading2)}, screenkit::reportRulePrintout()};
}

screenkit::Printout recordPrintout(const calc::TransactionRow& row) { return {{recordLine(row)}}; }

screenkit::Printout transactionTotalsPrintout(const calc::ReportTotals& totals) {
    // The two blank lines close the totals; averageCostPrintout and holdingValuePrintout add their
    // own blank lines in front, so the gaps add up.
    return {{transactionTotalsLine(totals)}, blankLine(), blankLine()};
}

screenkit::Printout averageCostPrintout(float average) { return {blankLine(), {averageCostLine(average)}}; }

screenkit::Printout holdingValuePrintout(float price, const calc::HoldingValue& holding) {
    return {blankLine(), blankLine(), {holdingValueLine(price, holding)}};
}

screenkit::Printout valueTitlePrintout() { return {{ValuePrinterTitle}, blankLine()}; }

screenkit::Printout valueHeadingsPrintout() {
    return {{ValuePrinterHeading1}, {ValuePrinterHeading2}, screenkit::reportRulePrintout()};
}

screenkit::Printout fundBlockPrintout(const calc::FundValueRow& row) {
    screenkit::Printout block = {blankLine(), {fundNameLine(row.name)}, {fundValuesLine(row)}};
    // The fund's number decides, not its place in the list: fund 17 gets no fill, while fund 18
    // gives 18 % 18 = 0 and is followed by five fill lines.
    if (row.fund % FundsPerPrinterPage == 0) block.insert(block.end(), 5, pageFill());
    return block;
}

screenkit::Printout portfolioTotalsPrintout(const calc::PortfolioValueTotals& total) {
    screenkit::Printout lines = {{portfolioTotalsLine(total)}};
    lines.insert(lines.end(), 4, pageFill());
    return lines;
}

// Expects a report that ran to its end: report.error is not looked at here, and the totals are
// laid out whatever it holds.
screenkit::Printout transactionsPrintout(const calc::TransactionsReport& report,
                                         const std::optional<PricedHolding>& valued) {
    screenkit::Printout lines = transactionsTitlePrintout(report.title);
    append(lines, transactionsHeadingsPrintout());
    for (const calc::TransactionRow& row : report.rows) append(lines, recordPrintout(row));
    lines.push_back(screenkit::reportRulePrintout());
    append(lines, transactionTotalsPrintout(report.totals));
    // An empty averageBookCost leaves out the line together with its blank line, and the valuation
    // is likewise added only when the caller supplies one.
    if (report.averageBookCost) append(lines, averageCostPrintout(*report.averageBookCost));
    if (valued) append(lines, holdingValuePrintout(valued->price, valued->holding));
    return lines;
}

screenkit::Printout currentValuePrintout(const calc::CurrentValueReport& report) {
    screenkit::Printout lines = valueTitlePrintout();
    append(lines, valueHeadingsPrintout());
    for (const calc::FundValueRow& row : report.rows) append(lines, fundBlockPrintout(row));
    lines.push_back(screenkit::reportRulePrintout());
    append(lines, portfolioTotalsPrintout(report.total));
    return lines;
}

}  // namespace fundbook
