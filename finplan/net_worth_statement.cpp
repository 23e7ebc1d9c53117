/*
 * Shows the net worth statement in two screens, the assets and then the liabilities with the net
 * worth, and sends the lines to the printer too when printing is on. The figures are computed
 * before anything is shown, so the display works from finished lines and a recorded error, which
 * it raises only after the lines of the part concerned. A second route builds the statement as a
 * list of printout lines and leaves the sheet untouched. Both share the line texts and the
 * page-filling arithmetic.
 */
#include "finplan/net_worth_statement.h"
#include "finplan/calc/net_worth_statement.h"
#include "finplan/finplan_pictures.h"

#include <cstdint>
#include <string>

#include "screenkit/text/pictures.h"
#include "screenkit/screens/prompts.h"

namespace finplan {

namespace {

using List = std::array<NetWorthEntry, NetWorthSlots + 1>;

const std::string Heading = "                           STATEMENT OF NET WORTH";
const std::string HeadingRule = "                           " + std::string(22, '\xC4');
// The same rule exists twice, in box-drawing characters for the screen and in plain dashes for the
// printer; 37 blanks put it above the sums.
const std::string ScreenRule = std::string(37, ' ') + std::string(11, '\xC4');
const std::string PrinterRule = std::string(37, ' ') + std::string(11, '-');

std::string totalLine(float total) { return screenkit::formatPicture(StatementTotalPicture, {total}); }

// A list's lines as the printer gets them: each sub-total between its rule and an empty line.
screenkit::Printout listPrintout(const StatementList& list) {
    screenkit::Printout lines;
    for (const StatementLine& line : list.lines) {
        const bool subTotalLine = line.kind == StatementLineKind::SubTotal;
        if (subTotalLine) lines.push_back({PrinterRule});
        lines.push_back({statementLineText(line)});
        if (subTotalLine) lines.emplace_back();
    }
    return lines;
}

void append(screenkit::Printout& lines, const screenkit::Printout& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

struct Statement {
    FinplanState& state;
    bool printing;
    NetWorthStatement figures;
    // Counts the lines of the assets' part sent to the printer, which run() needs to fill the
    // page; it stays 0 without printing.
    float printedBodyLines = 0;

    screenkit::Console& console() { return state.console; }

    void printerLine(const std::string& text, bool counted) {
        if (!printing) return;
        console().printerPrintLine(text);
        if (counted) printedBodyLines = printedBodyLines + 1;
    }

    // Shows a list's lines with the rules and blank lines around its sub-totals, and
    // leaves each sub-total line of the sheet at 0 as it goes. True when the list was
    // shown to its end; false after the line where a sum stopped being finite.
    bool listPart(List& list, const StatementList& part, StatementPart which, bool countPrinted) {
        // Counts the rule and the empty line that a sub-total adds to its slot's own line, as
        // pagePause() gets the slot number and the extras separately. For a first sub-total in
        // slot 4 the three pauses get the extras 0, 1 and 2 beside the 4.
        float extraLines = 0;
        for (const StatementLine& line : part.lines) {
            NetWorthEntry& entry = list[static_cast<std::size_t>(line.slot)];
            const bool subTotalLine = line.kind == StatementLineKind::SubTotal;
            const auto counter = static_cast<std::int16_t>(line.slot);
            if (subTotalLine) {
                // The sum sits in the sheet only while its lines are shown and goes back to 0
                // below. The text is made from line.value, so clearing the entry does not affect
                // it.
                entry.value = line.value;  // the sum since the previous sub-total line
                screenkit::pagePause(state, counter, extraLines);
                console().printLine(ScreenRule);
                extraLines = extraLines + 1;
                printerLine(PrinterRule, countPrinted);
            }
            const std::string text = statementLineText(line);
            console().printLine(text);
            screenkit::pagePause(state, counter, extraLines);
            printerLine(text, countPrinted);
            if (subTotalLine) {
                entry.value = 0;
                console().printLine();
                extraLines = extraLines + 1;
                screenkit::pagePause(state, counter, extraLines);
                printerLine("", countPrinted);
            }
        }
        return !arithmeticErrorIn(which);
    }

    // Raises the error of this part of the statement, if it has one, after its lines
    // have been shown; true when there was one.
    bool arithmeticErrorIn(StatementPart which) {
        // The part must match, so an error in the liabilities does not stop the assets' page, and
        // one in the net worth waits until both lists and their totals have been shown.
        if (!figures.error || figures.error->part != which) return false;
        screenkit::raiseError(state, screenkit::ErrorOverflow);
        return true;
    }

    void run() {
        NetWorthSheet& sheet = state.sheet;
        console().clearScreen();
        console().printLine(Heading);
        console().printLine(HeadingRule);
        console().printLine();
        console().printLine("       ASSETS");
        console().printLine("       " + std::string(6, '\xC4'));
        if (printing) {
            for (const std::string& line : {std::string(), std::string(), "       " + state.reportHeader, std::string(),
                                            Heading, std::string(), std::string("       ASSETS"),
                                            std::string("       ------")})
                console().printerPrintLine(line);
        }
        // Heading and list title fill rows 1 to 5, so a window from row 6 lets a long list scroll
        // beneath them.
        console().setPrintWindow(6, 24);
        // An error in the assets ends the statement here, before their total or the liabilities
        // are shown.
        if (!listPart(sheet.assets, figures.assets, StatementPart::Assets, true)) return;
        const std::string assetsTotalLine = totalLine(figures.assets.total);
        console().printLine(ScreenRule);
        console().printLine(assetsTotalLine);
        printerLine(PrinterRule, true);
        printerLine(assetsTotalLine, true);
        screenkit::pressEnterToContinue(state);
        // The printer has had 8 heading lines plus the counted ones. With 10 counted lines the
        // loop runs from 18 to 66 and prints 49 empty lines; with 59 or more it prints none.
        if (printing) {
            // Fill the page so the liabilities start on a fresh one.
            for (float line = 8 + printedBodyLines; line <= 66; line = line + 1) console().printerPrintLine();
        }

        // The full window comes back first, so that the clear and the new heading reach rows 1 to
        // 5 again.
        console().setPrintWindow(1, 25);
        console().clearScreen();
        console().printLine(Heading);
        console().printLine(HeadingRule);
        console().printLine();
        console().printLine("       LIABILITIES");
        console().printLine("       " + std::string(11, '\xC4'));
        printerLine("", false);
        printerLine("       LIABILITIES", false);
        printerLine("       -----------", false);
        console().setPrintWindow(6, 24);
        if (!listPart(sheet.liabilities, figures.liabilities, StatementPart::Liabilities, false)) return;
        const std::string liabilitiesTotalLine = totalLine(figures.liabilities.total);
        console().printLine(ScreenRule);
        console().printLine(liabilitiesTotalLine);
        if (arithmeticErrorIn(StatementPart::NetWorth)) return;
        const std::string netWorthText = screenkit::formatPicture(NetWorthPicture, {figures.netWorth});
        // The net worth goes to a fixed row inside the window, however many liabilities were
        // listed.
        console().locate(23, 20);
        console().print(netWorthText);
        if (printing) {
            console().printerPrintLine(PrinterRule);
            console().printerPrintLine(liabilitiesTotalLine);
            for (int i = 0; i < 3; ++i) console().printerPrintLine();
            console().printerPrintLine(std::string(19, ' ') + netWorthText);
            console().printerEndJob();
        }
        screenkit::pressEnterToContinue(state);
        console().setPrintWindow(1, 25);
    }
};

}  // namespace

std::string statementLineText(const StatementLine& line) {
    if (line.value == 0) return screenkit::formatPicture(StatementNamePicture, {line.name});
    return screenkit::formatPicture(StatementEntryPicture, {line.name, line.value});
}

screenkit::Printout netWorthPrintout(const NetWorthStatement& statement) {
    screenkit::Printout lines = {{Heading}, {}, {"       ASSETS"}, {"       ------"}};
    // The asset lines are built apart because their number sets the page fill. Ten of them give 8
    // + 10 + 2 = 20, the 2 being the rule and the total, so 47 filler lines follow. The 8 is the
    // one run() uses, although four of those heading lines are left out here.
    const screenkit::Printout assets = listPrintout(statement.assets);
    append(lines, assets);
    append(lines, {{PrinterRule}, {totalLine(statement.assets.total)}});
    // The page is counted from its top: the 8 lines above the assets, then theirs.
    for (auto line = static_cast<float>(8 + assets.size() + 2); line <= 66; line = line + 1)
        lines.push_back({"", 1, true});
    append(lines, {{}, {"       LIABILITIES"}, {"       -----------"}});
    append(lines, listPrintout(statement.liabilities));
    append(lines, {{PrinterRule}, {totalLine(statement.liabilities.total)}, {}, {}, {}});
    lines.push_back({std::string(19, ' ') + screenkit::formatPicture(NetWorthPicture, {statement.netWorth})});
    return lines;
}

void showNetWorthStatement(FinplanState& state) {
    // The figures are computed here, before run() changes a sub-total in the sheet.
    Statement{state, state.printoutOn == 1, computeNetWorthStatement(state.sheet)}.run();
}

}  // namespace finplan
