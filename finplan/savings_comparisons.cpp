/*
 * Compares up to four savings calculations side by side under an entry area that is refilled for
 * each new one. A round reads a column number and five figures, shows the future value at the top
 * and copies figures and result into the chosen column below. Posted columns are kept nowhere but
 * on the screen, and they last because a round redraws only rows 1 to 13 and blanks rows 22 to 24.
 */
#include "finplan/savings_comparisons.h"

#include <string>
#include <vector>

#include "finplan/figure_entry.h"
#include "finplan/finplan_pictures.h"
#include "finplan/savings_growth.h"

#include "finplan/calc/savings_comparisons.h"
#include "finplan/year_table.h"
#include "screenkit/screens/number_field.h"
#include "screenkit/text/pictures.h"
#include "screenkit/screens/prompts.h"

namespace finplan {

namespace {

constexpr unsigned char BoxHorizontal = 196;

// The sample fills rows 14 to 20 in the layout real results are posted in, so a posted column
// replaces one sample column and the others stay. Its notes lie on rows 22 to 24.
void drawSample(screenkit::Console& console) {
    console.setPrintWindow(14, 25);
    console.printLine("      $1,000.00          $1,000.00           $1,000.00           $1,000.00");
    console.printLine("      $1,000.00          $1,000.00           $1,000.00           $1,000.00");
    console.printLine("          10.00%             12.50%              15.00%              17.50%");
    console.printLine("             25                 25                  25                  25");
    console.printLine("           5.00%              5.00                5.00                5.00");
    console.tabTo(4);
    console.printLine(screenkit::Console::repeatChar(71, BoxHorizontal));
    console.printLine("    $163,863.00        $234,243.00         $339,624.00         $497,922.00");
    console.printLine();
    console.printLine(" By entering 1, 2, 3, or 4 you can post your comparisons to any of the above");
    console.printLine(" Investment Numbers, entering 0 will keep it in the entry area. You can have ");
    console.print(" five comparisons on screen.");
}

void drawEntryArea(screenkit::Console& console) {
    // The window is set before the clear so that only rows 1 to 13 are wiped and the columns below
    // survive.
    console.setPrintWindow(1, 13);
    console.clearScreen();
    console.printLine();
    console.printLine(" Post to Investment Number(1, 2, 3, 4 or 0)  ");
    console.printLine();
    printFigureLabels(console, SavingsFields);
    console.printLine();
    console.printLine(" Future Value ..............................");
    console.printLine();
    console.printLine("   Investment 1       Investment 2        Investment 3        Investment 4");
    // Row 13 is the window's last row: ending the line would scroll the entry area.
    console.tabTo(4);
    console.print(screenkit::Console::repeatChar(71, BoxHorizontal));
}

// Screen column of a comparison column, or 0 when the number names none. Only the
// whole numbers 1 to 4 post; anything else, 2.5 included, stays in the entry area.
int postingColumn(float investmentNumber) {
    if (investmentNumber == 1) return 1;
    if (investmentNumber == 2) return 20;
    if (investmentNumber == 3) return 40;
    if (investmentNumber == 4) return 60;
    return 0;
}

}  // namespace

void savingsComparisons(FinplanState& state) {
    auto& console = state.console;
    console.clearScreen();
    drawSample(console);
    for (;;) {
        drawEntryArea(console);

        console.locate(2, 46);
        const float investmentNumber = screenkit::readNumberField(state);
        // The number is printed again from the start of its field, so its fixed format covers what
        // was typed.
        console.locate(2, 46);
        console.printLine(screenkit::formatPicture(YearsPicture, {investmentNumber}));
        const std::vector<float> typed = readFigures(state, SavingsFields, 4, 46);
        const SavingsFigures figures{typed[0], typed[1], typed[2], typed[3], typed[4]};
        const SavingsComparison comparison = compareSavings(figures);
        if (comparison.future.error) raiseCalculationError(state);
        const double futureValue = comparison.future.value;
        console.locate(10, 46);
        console.print(screenkit::formatPicture(AmountPicture, {futureValue}));

        // Rows 22 to 24 lose the sample's notes. Row 24 is the last of this window, so its blanks
        // are printed without a line end, which would scroll the posted columns up.
        console.setPrintWindow(14, 24);
        const std::string blanks(78, ' ');
        console.locate(22, 1);
        console.printLine(blanks);
        console.printLine(blanks);
        console.print(blanks);

        // A number that names no column skips the posting, and the result then stands in the entry
        // area alone until the next round clears it.
        if (const int column = postingColumn(investmentNumber); column != 0) {
            const auto post = [&](int row, std::string_view picture, screenkit::PictureValue value) {
                console.locate(row, column);
                console.printLine(screenkit::formatPicture(picture, {std::move(value)}));
            };
            post(14, AmountPicture, figures.startingAmount);
            post(15, AmountPicture, figures.annualAmount);
            post(16, RatePicture, comparison.growthPercent);
            post(17, YearsPicture, figures.term);
            post(18, RatePicture, comparison.inflationPercent);
            // Row 19 is passed over because it holds the rule between the figures and the result.
            post(20, AmountPicture, futureValue);
        }

        const std::string answer = screenkit::askAnotherCalculation(state);
        if (!screenkit::isYes(answer)) {
            // The full window is restored before the clear, so that the whole screen is wiped for
            // the caller.
            console.setPrintWindow(1, 25);
            console.clearScreen();
            return;
        }
    }
}

}  // namespace finplan
