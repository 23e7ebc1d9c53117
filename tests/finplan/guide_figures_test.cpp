// The investing guide quotes the calculators' results; each quoted figure must be
// what the calculator shows for the entries the guide gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "finplan/build_capital.h"
#include "finplan/compound_growth.h"
#include "finplan/loans.h"
#include "finplan/retirement_income.h"
#include "finplan/savings_growth.h"
#include "support/scripted.h"

using finplan::FinplanState;

namespace {

// Read in binary so the bytes arrive as stored. A file that can't be opened gives an empty string,
// not an exception, which is why the test asserts that the text isn't empty before searching it.
std::string guideText() {
    std::ifstream in(std::filesystem::path(NESTEGG_SOURCE_DATADIR) / "FORTUNE.TXD", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything the calculator put on the printer and on the screen, as one text.
std::string runCalculator(const std::function<void(FinplanState&)>& screen, const std::string& keys) {
    testing_support::ScriptedConsole t;
    FinplanState state{t.console};
    t.console.setPrintWindow(1, 25);
    state.useTextColors();
    t.backend.type(keys);
    try {
        screen(state);
    } catch (const screenkit::ScriptExhausted&) {
        // Screens that end on a pause are read where they stopped.
    }
    // Printer lines come first because a long yearly table can scroll off the 25 rows, while the
    // printout keeps it. The screen rows add what was shown but not printed.
    std::string shown;
    for (const auto& line : t.backend.printerLines()) shown += line + "\n";
    for (int r = 1; r <= 25; ++r) shown += t.row(r) + "\n";
    return shown;
}

// One calculator run: what names it in failure messages, keys holds the complete script including
// the answers to prompts, and figures are written as displayed, with thousands separators that the
// typed entries leave out.
struct QuotedRun {
    const char* what;
    std::function<void(FinplanState&)> screen;
    std::string keys;
    std::vector<std::string> figures;
};

// The count need not match the number of pauses: too few keys end in ScriptExhausted, which
// runCalculator accepts, and keys left over are not checked.
const std::string Pauses(6, '\r');  // leaves the examples, then a key at each yearly pause

// Y asks for the printout and Enter leaves the examples, so the figures reach the entry fields.
std::string savings(const std::string& figures) { return "Y\r" + figures + Pauses; }
// The kind is the digit typed at the mortgage menu, 1 for Canadian or 3 for American; Y then turns
// the printout on before the figures are entered.
std::string schedule(const char* kind, const std::string& figures) { return std::string(kind) + "Y" + figures + "E"; }

}  // namespace

// Looks for each figure both in the calculator's output and in the guide, so a change to either
// side alone fails and the message tells which one lacks it.
TEST(GuideFigures, EveryQuotedResultIsTheCalculators) {
    const auto growth = finplan::savingsGrowthCalculator;
    const auto capital = finplan::buildCapitalCalculator;
    const auto retirement = finplan::retirementIncomeCalculator;
    const auto mortgage = finplan::mortgageMenu;
    // Figures in a run are tied together. In the first, 40 deposits of 2,000 make 80,000, and
    // 559,562.05 less 80,000 is the growth of 479,562.05; the starting amount counts as the first
    // year's deposit. The result of "10 years of saving", 31,290.97, is typed as the start of the
    // next run with nothing added. At 10% the Canadian loan's first interest is 100,000 x
    // (1.05^(1/6) - 1) = 816.48, from half-yearly compounding, while the American payment is
    // higher because its interest compounds monthly.
    const std::vector<QuotedRun> runs = {
        {"40 years of saving", growth, savings("2000\r2000\r8\r40\r0\r"), {"559,562.05", "479,562.05", "41,449.04"}},
        {"30 years of saving", growth, savings("2000\r2000\r8\r30\r0\r"), {"244,691.73"}},
        {"10 years of saving", growth, savings("2000\r2000\r8\r10\r0\r"), {"31,290.97"}},
        {"the 10 years left to grow", growth, savings("31290.97\r0\r8\r30\r0\r"), {"314,870.29"}},
        {"$100 a month", growth, savings("1200\r1200\r6\r30\r0\r"), {"100,562.01", "64,562.01", "46,791.27"}},
        {"saving rising with prices", growth, savings("2000\r2000\r8\r30\r3\r"), {"329,849.03", "95,150.83", "4,713.13"}},
        {"current dollars", growth, savings("2000\r2000\r8\r30\r-3\r"), {"133,599.66"}},
        {"income to keep its buying power", growth, savings("40000\r0\r0\r25\r3\r"), {"83,751.12"}},
        {"income losing its buying power", growth, savings("40000\r0\r0\r25\r-3\r"), {"18,678.99"}},
        {"low fees", growth, savings("5000\r5000\r7\r30\r0\r"), {"505,365.21", "355,365.21"}},
        {"high fees", growth, savings("5000\r5000\r5.5\r30\r0\r"), {"382,097.14", "232,097.14"}},
        {"half a million", capital, "Y500000\r25\r7\r" + Pauses, {"7,388.09", "499,999.84", "184,702.31", "315,297.59"}},
        {"100,000 in 10 years", capital, "Y100000\r10\r10\r" + Pauses, {"5,704.13"}},
        {"250,000 in 20 years", capital, "Y250000\r20\r6\r" + Pauses, {"6,411.45"}},
        {"living on the growth", retirement, "Y\r500000\r6\r6\r25\r" + Pauses, {"30,000.00", "500,000.00"}},
        {"taking less", retirement, "Y\r500000\r6\r4\r25\r" + Pauses, {"20,000.00", "32,168.74", "820,302.99"}},
        {"taking more", retirement, "Y\r500000\r6\r8\r25\r" + Pauses, {"40,000.00", "24,631.21", "301,732.37"}},
        {"Canadian 100,000", mortgage, schedule("1", "100000\r10\r25\r"), {"894.49", "168,346.18", "816.48", "78.00"}},
        {"American 100,000", mortgage, schedule("3", "100000\r10\r25\r"), {"908.70", "172,610.23"}},
        {"Canadian 300,000", mortgage, schedule("1", "300000\r5\r25\r"), {"1,744.82", "223,444.51", "1,237.17", "507.64"}},
        {"American 300,000", mortgage, schedule("3", "300000\r5\r25\r"), {"1,753.77", "226,131.04", "1,250.00", "503.77"}},
        {"20 years", mortgage, schedule("1", "300000\r5\r20\r"), {"1,971.38", "173,130.04"}},
        {"30 years", mortgage, schedule("1", "300000\r5\r30\r"), {"1,601.07", "276,385.96"}},
        {"one point more", mortgage, schedule("1", "300000\r6\r25\r"), {"1,919.42", "275,825.97"}},
        {"a smaller mortgage", mortgage, schedule("1", "250000\r5\r25\r"), {"1,454.01", "186,203.75"}},
        {"rates side by side", mortgage, "2\r300000\r5\r25\r2\r.5\r", {"1,744.82", "2,583.08"}},
        {"car loan", finplan::loanPayments, "Y20000\r7\r48\r" + Pauses, {"478.92", "2,988.39"}},
        {"a fund's growth", finplan::annualCompoundGrowth, "\r10000\r17500\r6\r", {"9.7757%"}},
        {"a doubling in five years", finplan::annualCompoundGrowth, "\r1000\r2000\r5\r", {"14.8698%"}},
    };
    const std::string guide = guideText();
    ASSERT_FALSE(guide.empty());
    for (const QuotedRun& run : runs) {
        // A new console and state for each run, so neither printed lines nor a printout setting
        // can carry over and satisfy a later run's figures.
        const std::string shown = runCalculator(run.screen, run.keys);
        // A plain substring search, so columns and padding may change without breaking the test,
        // but the digits and separators must match exactly.
        for (const std::string& figure : run.figures) {
            EXPECT_NE(shown.find(figure), std::string::npos) << run.what << ": the calculator does not show " << figure;
            EXPECT_NE(guide.find(figure), std::string::npos) << run.what << ": the guide does not quote " << figure;
        }
    }
}
