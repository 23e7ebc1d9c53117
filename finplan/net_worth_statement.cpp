#include "finplan/net_worth_statement.h"
#include "finplan/finplan_pictures.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "screenkit/pictures.h"
#include "screenkit/prompts.h"

namespace finplan {

namespace {

using List = std::array<NetWorthEntry, NetWorthSlots + 1>;

const std::string Heading = "                           STATEMENT OF NET WORTH";
const std::string HeadingRule = "                           " + std::string(22, '\xC4');
const std::string ScreenRule = std::string(37, ' ') + std::string(11, '\xC4');
const std::string PrinterRule = std::string(37, ' ') + std::string(11, '-');

bool isSubTotal(const std::string& name) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper == "SUB TOTAL";
}

struct Statement {
    FinplanState& state;
    bool printing;
    float printedBodyLines = 0;

    screenkit::Console& console() { return state.console; }

    void printerLine(const std::string& text, bool counted) {
        if (!printing) return;
        console().printerPrintLine(text);
        if (counted) printedBodyLines = printedBodyLines + 1;
    }

    // Lists the entries with their sub-totals and returns the list's total.
    float listPart(List& list, float count, bool countPrinted) {
        float total = 0;
        float subTotal = 0;
        float extraLines = 0;
        const int n = static_cast<int>(count + 0.5f);
        for (int k = 1; k <= n; ++k) {
            NetWorthEntry& entry = list[static_cast<std::size_t>(k)];
            const bool subTotalLine = isSubTotal(entry.name);
            const auto counter = static_cast<std::int16_t>(k);
            if (subTotalLine) {
                entry.value = subTotal;  // the sum since the previous sub-total line
                screenkit::pagePause(state, counter, extraLines);
                console().printLine(ScreenRule);
                extraLines = extraLines + 1;
                printerLine(PrinterRule, countPrinted);
            }
            const std::string line = entry.value != 0
                                         ? screenkit::formatPicture(StatementEntryPicture, {entry.name, entry.value})
                                         : screenkit::formatPicture(StatementNamePicture, {entry.name});
            console().printLine(line);
            screenkit::pagePause(state, counter, extraLines);
            printerLine(line, countPrinted);
            if (subTotalLine) {
                subTotal = 0;
                entry.value = 0;
                console().printLine();
                extraLines = extraLines + 1;
                screenkit::pagePause(state, counter, extraLines);
                printerLine("", countPrinted);
            }
            subTotal = screenkit::checkFinite(state, subTotal + entry.value);
            total = screenkit::checkFinite(state, total + entry.value);
        }
        return total;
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
        console().setPrintWindow(6, 24);
        const float totalAssets = listPart(sheet.assets, sheet.assetCount, true);
        const std::string assetsTotalLine = screenkit::formatPicture(StatementTotalPicture, {totalAssets});
        console().printLine(ScreenRule);
        console().printLine(assetsTotalLine);
        printerLine(PrinterRule, true);
        printerLine(assetsTotalLine, true);
        screenkit::pressEnterToContinue(state);
        if (printing) {
            // Fill the page so the liabilities start on a fresh one.
            for (float line = 8 + printedBodyLines; line <= 66; line = line + 1) console().printerPrintLine();
        }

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
        const float totalLiabilities = listPart(sheet.liabilities, sheet.liabilityCount, false);
        const std::string liabilitiesTotalLine = screenkit::formatPicture(StatementTotalPicture, {totalLiabilities});
        console().printLine(ScreenRule);
        console().printLine(liabilitiesTotalLine);
        const float netWorth = screenkit::checkFinite(state, totalAssets - totalLiabilities);
        const std::string netWorthText = screenkit::formatPicture(NetWorthPicture, {netWorth});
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

void showNetWorthStatement(FinplanState& state) { Statement{state, state.printoutOn == 1}.run(); }

}  // namespace finplan
