/*
 * Shows a payment schedule a year at a time and, when asked for, prints it alongside.
 * startSchedule yields the summary, then nextScheduleLine hands out month rows and totals one by
 * one until it has no more. Screen and printer share the formatting of summaryLines and
 * scheduleLineText, so their figures agree. The summary and the prompt stay in place around a
 * print window of rows 11 to 24, in which the table moves; the window is set back to the full
 * screen at the end.
 */
#include "finplan/mortgage_schedule.h"
#include "finplan/finplan_pictures.h"

#include <cctype>
#include <string>

#include "finplan/missing_entry.h"
#include "screenkit/text/pictures.h"
#include "screenkit/screens/prompts.h"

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
        // The loan leaves the switch for the return below, which also gives the function a result
        // for a value outside the enumeration.
        case ScheduleKind::Loan: break;
    }
    return "                         Regular Monthly Payments on a Loan.";
}

// The figures above the table, as rows 1, 3, 5 and 7 show them.
struct SummaryLines {
    std::string heading;
    std::string values;
    std::string payment;  // without its label
    std::string totalInterest;
};

SummaryLines summaryLines(const ScheduleSummary& summary) {
    const bool loan = summary.kind == ScheduleKind::Loan;
    const ScheduleInputs& inputs = summary.inputs;
    // The order is that of the struct's members. The same term reads as months for a loan and as
    // years for a mortgage, so 25 becomes "25.00 Years" there. The texts are formed even after a
    // failed calculation; showSchedule then leaves out the last two.
    return {loan ? LoanHeading : MortgageHeading,
            formatPicture(ScheduleValuesPicture, {inputs.amount, inputs.annualRate, inputs.term}),
            formatPicture(AmountPicture, {summary.terms.payment}),
            formatPicture(loan ? MonthsInterestPicture : YearsInterestPicture,
                          {inputs.term, inputs.annualRate, summary.terms.totalInterest})};
}

// Screen line and, with printing on, the same line on the printer.
void showLine(FinplanState& state, bool printing, const std::string& line) {
    state.console.printLine(line);
    if (printing) state.console.printerPrintLine(line);
}

// A total block: the rule and the line left unended at the window's foot and, when
// printing, its printout.
void showTotalBlock(FinplanState& state, bool printing, const ScheduleLine& line, const std::string& text) {
    screenkit::screenRuleLine(state);
    // No line end here: on row 24, the last of the window, it would scroll the year's first row
    // away.
    state.console.print(text);
    if (printing) screenkit::sendToPrinter(state.console, scheduleLinePrintout(line));
}

}  // namespace

void printTitleBox(screenkit::Console& console, std::string_view middle) {
    const std::string indent(7, ' ');
    // The sides stand 62 columns apart. The middle text is neither padded nor cut, so one of
    // another length would put the right side out of line with the corners.
    const std::string line(62, '\xC4');
    console.printLine(indent + "\xDA" + line + "\xBF");
    console.printLine(indent + "\xB3" + std::string(middle) + "\xB3");
    console.printLine(indent + "\xC0" + line + "\xD9");
}

std::string scheduleLineText(const ScheduleLine& line) {
    switch (line.kind) {
        case ScheduleLineKind::Month:
            return formatPicture(TableRowPicture, {line.month, line.interest, line.principal, line.balance});
        case ScheduleLineKind::YearTotal:
            return formatPicture(TableTotalPicture, {line.interest, line.principal, line.balance});
        // The closing total has no balance to show and takes the two-value picture below.
        case ScheduleLineKind::ClosingTotal: break;
    }
    return formatPicture(ClosingTotalPicture, {line.interest, line.principal});
}

screenkit::Printout scheduleHeadingPrintout(const ScheduleSummary& summary) {
    const SummaryLines lines = summaryLines(summary);
    // Empty braces are empty lines. The paper gets a title and more spacing than the screen, where
    // the summary has to fit above row 11.
    return {{},
            {printedTitle(summary.kind)},
            {},
            {lines.heading},
            screenkit::printerRulePrintout(),
            {},
            {lines.values},
            {},
            {PaymentLabel + lines.payment},
            {},
            {lines.totalInterest},
            {},
            {ColumnHeading},
            screenkit::printerRulePrintout()};
}

screenkit::Printout scheduleLinePrintout(const ScheduleLine& line) {
    // A month is one line and a total block three, so a full year takes 12 + 3 = 15 lines on
    // paper.
    if (line.kind == ScheduleLineKind::Month) return {{scheduleLineText(line)}};
    return {screenkit::printerRulePrintout(), {scheduleLineText(line)}, {}};
}

void showSchedule(FinplanState& state, ScheduleKind kind, const ScheduleInputs& inputs) {
    ScheduleRun run = startSchedule(kind, inputs);
    // Tested before the screen is cleared, so the message appears with the entries still in view.
    if (run.summary.missingEntry) {
        showMissingEntryMessage(state);
        return;
    }
    auto& console = state.console;
    // Fixed once for the whole schedule, so that heading, rows and end of the print job go
    // together.
    const bool printing = state.printoutOn == 1;

    console.clearScreen();
    const SummaryLines summary = summaryLines(run.summary);
    console.printLine(summary.heading);
    screenkit::screenRuleLine(state);
    console.printLine(summary.values);
    // The payment and total interest are never shown when they are not finite.
    if (run.error) {
        // Raised before anything has gone to the printer and before the print window is narrowed,
        // so leaving here needs no tidying up.
        screenkit::raiseError(state, screenkit::ErrorOverflow);
        return;
    }
    // Heading, rule and values took rows 1 to 3. The payment comes on row 5, the interest on 7,
    // the column heading on 9 and its rule on 10, which leaves row 11 for the first month.
    console.newLine();
    console.print(PaymentLabel);
    console.printLine(summary.payment);
    console.newLine();
    console.printLine(summary.totalInterest);
    console.newLine();
    console.printLine(ColumnHeading);
    screenkit::screenRuleLine(state);

    if (printing) screenkit::sendToPrinter(console, scheduleHeadingPrintout(run.summary));

    console.locate(25, 20);
    console.setColors(3, 4);
    console.print(ContinuePrompt);
    state.useTextColors();
    // Set after the summary and the prompt are drawn: they lie outside these rows and are not
    // drawn again when the table is cleared for the next year.
    console.setPrintWindow(11, 24);

    while (const auto line = nextScheduleLine(run)) {
        const std::string text = scheduleLineText(*line);
        if (line->kind == ScheduleLineKind::Month) {
            showLine(state, printing, text);
        } else if (line->kind == ScheduleLineKind::YearTotal) {
            // Twelve rows, the rule and this line fill rows 11 to 24 exactly.
            showTotalBlock(state, printing, *line, text);
            const std::string key = console.waitKey();
            // Cleared before the key is looked at, so the window is empty whether the next year
            // follows or the user ends.
            console.clearScreen();
            // The cast is needed because toupper is undefined for negative characters. An E leaves
            // out the remaining years and the closing total, but still reaches the end of the
            // print job below.
            if (std::toupper(static_cast<unsigned char>(key[0])) == 'E') break;
        } else {
            showTotalBlock(state, printing, *line, text);
            screenkit::pressEnterToContinue(state);
        }
    }
    // The months before it have been shown; should the handler go on, the schedule ends here.
    if (run.error) screenkit::raiseError(state, screenkit::ErrorOverflow);
    if (printing) console.printerEndJob();
    // Later screens use all 25 rows. When the error handler goes back to the main menu instead,
    // runFinplan ends the print job and resets the window itself.
    console.setPrintWindow(1, 25);
}

}  // namespace finplan
