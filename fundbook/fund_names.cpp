/*
 * Shows the numbered fund list, lets the user pick a fund by arrow keys, click or typed number,
 * and adds, renames and deletes funds. A fund's number is its position in a table kept in name
 * order, and records point to their fund by that number alone. So adding, renaming and deleting
 * end in the same sort, which moves names between positions and renumbers the records with them.
 * The editing loop takes its target from the picker, which also leaves its choice in currentFund,
 * and redraws the list after each action that does not leave the loop.
 */
#include "fundbook/fund_names.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "screenkit/text/pictures.h"
#include "screenkit/screens/prompts.h"
#include "screenkit/screens/print_number.h"

namespace fundbook {
namespace {

constexpr std::string_view RefusedInNames = "\"";  // a double quote cannot be stored in the file
constexpr int MaxTypedDigits = 24;                  // what fits on row 25 after the echo text

std::string arrowHints() {
    return std::string("  ") + static_cast<char>(24) + ' ' + static_cast<char>(25);
}

// Shell sort over the names. `marked` is the position of an entry being deleted, which
// ranks after every name whatever its text; 0 when none.
void sortFundTable(Portfolio& portfolio, int marked) {
    // The counts never exceed the tables; a damaged count must not take the sort beyond them.
    const int n = std::min(portfolio.funds(), MaxFunds);
    const int records = std::min(portfolio.recordsHeld(), MaxRecords);
    // The gap halves down to 1, so 5 funds are sorted with gaps 2 and 1; with no fund or one the
    // gap starts at 0 and nothing is done.
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i <= n - 1; ++i) {
            // i counts from 0 but positions count from 1, hence the + 1: with gap 2, i = 2
            // compares positions 1 and 3, and the last i brings k to n.
            for (int j = i - gap + 1; j >= 1; j -= gap) {
                const int k = j + gap;
                // The entry being deleted is in order when it is the later of the two and out of
                // order when it is the earlier, so it only moves towards the end. Equal names
                // count as in order, which spares a swap and its renumbering.
                const bool inOrder = k == marked || (j != marked && portfolio.fund(k).name >= portfolio.fund(j).name);
                if (inOrder) break;
                // The positions are the fund numbers: numberText stays where it is.
                const auto a = static_cast<float>(j);
                const auto b = static_cast<float>(k);
                std::swap(portfolio.fund(j).name, portfolio.fund(k).name);
                // The deleted entry is known by position only, so the mark has to follow it
                // through the swap.
                if (marked == j) marked = k;
                else if (marked == k) marked = j;
                for (int d = 1; d <= records; ++d) {
                    float& fundNumber = portfolio.record(d).fundNumber;
                    // Both directions are handled in one pass, and the else matters: a record just
                    // changed from a to b would otherwise be turned straight back. The exact
                    // comparison works because fund numbers are small whole numbers, which a float
                    // holds exactly.
                    if (fundNumber == a) fundNumber = b;
                    else if (fundNumber == b) fundNumber = a;
                }
            }
        }
    }
}

// Expects a fund without records. The sort brings the entry to the last position, where it is
// cleared, and the count drops only afterwards because funds() must still name that position.
// Deleting 2 from A, B, C, D first swaps positions 2 and 4, then 2 and 3, giving A, C, D: records
// of D go from 4 to 2 to 3, those of C from 3 to 2.
void deleteFund(FundbookState& state, int position) {
    Portfolio& portfolio = state.portfolio;
    portfolio.fund(position).name = "zzzzzzzzzz";
    sortFundTable(portfolio, position);
    FundEntry& last = portfolio.fund(portfolio.funds());
    last.name.clear();
    last.numberText.clear();
    portfolio.fundCount = portfolio.fundCount - 1;
}

int recordsOfFund(const Portfolio& portfolio, float fund) {
    int count = 0;
    for (int d = 1; d <= portfolio.recordsHeld(); ++d) {
        if (portfolio.record(d).fundNumber == fund) ++count;
    }
    return count;
}

}  // namespace

void showFundList(FundbookState& state) {
    auto& console = state.console;
    const Portfolio& portfolio = state.portfolio;
    console.clearScreen();
    const std::string rule = screenkit::Console::repeatChar(29, 196);
    console.printLine(std::string(23, ' ') + static_cast<char>(218) + rule + static_cast<char>(191));
    console.printLine(std::string(23, ' ') + static_cast<char>(179) + "    NAME OF FUNDS IN FILE    " +
                      static_cast<char>(179));
    console.printLine(std::string(23, ' ') + static_cast<char>(192) + rule + static_cast<char>(217) + ' ');
    console.printLine("");
    const int funds = portfolio.funds();
    // The frame and the blank line fill rows 1 to 4, so funds 1 to 15 fall on rows 5 to 19.
    // clickedFund and the picker's highlight compute the same cells, so a change of layout must be
    // made in all three places.
    for (int k = 1; k <= funds && k <= MaxFunds; ++k) {
        if (k <= 15) {
            console.print(" ");
            screenkit::printNumber(console, static_cast<float>(k));
            console.print("...");
            console.printLine(portfolio.fund(k).name);
        } else {
            // Fund 16 starts the second column level with fund 1: 16 - 11 is row 5, and fund 30
            // lands on row 19.
            console.locate(k - 11, 40);
            console.print(" ");
            screenkit::printNumber(console, static_cast<float>(k));
            console.print("...");
            console.printLine(screenkit::formatPicture("\\                           \\  ", {portfolio.fund(k).name}));
        }
    }
}

namespace {
// The choice listed at a cell, 0 for none: 15 funds to a column from row 5, the second
// column from column 40, and the line of all records on row 21 when it is offered.
float clickedFund(int row, int column, float funds, bool offerAllRecords) {
    // The column is not looked at here: a click anywhere on row 21 takes the extra choice,
    // numbered one past the last fund.
    if (row == 21 && offerAllRecords) return funds + 1;
    if (row < 5 || row > 19) return 0;
    // Row 10 at column 50 gives 10 - 4 + 15 = 21, which counts only if there are at least 21
    // funds.
    const auto fund = static_cast<float>(row - 4 + (column >= 40 ? 15 : 0));
    return fund <= funds ? fund : 0;
}
}  // namespace

float pickFund(FundbookState& state, bool offerAllRecords) {
    auto& console = state.console;
    Portfolio& portfolio = state.portfolio;
    console.clearScreen();
    showFundList(state);
    // The extra choice is numbered directly after the funds, so with 12 funds the valid numbers
    // are 1 to 13.
    const float choices = portfolio.fundCount + (offerAllRecords ? 1.0f : 0.0f);
    if (offerAllRecords) {
        console.locate(21, 30);
        screenkit::printNumber(console, portfolio.fundCount + 1);
        console.print("... ");
        console.printLine(portfolio.fund(AllRecordsFund).name);
    }
    console.setColors(3, 4);
    console.locate(25, 1);
    console.print(arrowHints() + " Enter:                  Select a Fund or <ENTER>            :Type number  ");
    state.useTextColors();

    float position = 1;
    int row = 5;
    int column = 2;
    // Enter pressed at once takes fund 1, where the highlight starts. Afterwards the latest input
    // decides, whether an arrow key or a typed digit; typing does not move the highlight.
    float chosen = 1;
    std::string digits;
    console.locate(row, column);
    console.setColors(31);
    console.printLine(screenkit::numberToText(position));
    console.setColors(state.textColor);

    screenkit::Console::MouseUse mouse(console);
    mouse.clicksAsKeys();
    for (;;) {
        const std::string key = console.inkey();
        if (key.empty()) continue;
        // Tested before the key's length, so that a click is not taken for an arrow key or a
        // digit.
        if (screenkit::keys::isClick(key)) {
            // A click on a fund's line picks it; anywhere else it does nothing.
            const float clicked = clickedFund(screenkit::keys::clickRow(key), screenkit::keys::clickColumn(key),
                                              portfolio.fundCount, offerAllRecords);
            if (clicked >= 1) {
                chosen = clicked;
                break;
            }
            continue;
        }
        if (key.size() == 2) {
            const int oldRow = row;
            const int oldColumn = column;
            const float oldNumber = position;
            if (key == screenkit::keys::Down) position += 1;
            if (key == screenkit::keys::Up) position -= 1;
            // Position 15 is row 19; position 16 would be row 20 and is brought back to row 5 in
            // the second column.
            row = static_cast<int>(std::lround(position + 4));
            if (position >= 16) {
                column = 41;
                row -= 15;
            } else {
                column = 2;
            }
            if (position <= 1) {
                position = 1;
                row = 5;
                column = 2;
                console.beep();
            }
            if (position > choices) {
                // Stepping past the last choice restores the old cell too, since row and column
                // have already been computed for the position refused.
                position = choices;
                row = oldRow;
                column = oldColumn;
                console.beep();
            }
            // Comes after the limits, so that the extra choice gets its own cell on row 21 in
            // place of the one computed from its number.
            if (offerAllRecords && position == choices) {
                row = 21;
                column = 30;
            }
            // The old number is repainted in the normal colour before the new one is highlighted;
            // when the position has not changed both are the same cell, and the highlight must be
            // written last.
            console.locate(oldRow, oldColumn);
            console.printLine(screenkit::numberToText(oldNumber));
            console.locate(row, column);
            console.setColors(31);
            console.printLine(screenkit::numberToText(position));
            console.setColors(state.textColor);
            chosen = position;
        } else if (key[0] >= '0' && key[0] <= '9') {
            if (static_cast<int>(digits.size()) >= MaxTypedDigits) {
                console.beep();
                continue;
            }
            // Digits accumulate, so 1 followed by 2 chooses 12. The range is checked only after
            // Enter.
            digits += key[0];
            console.setColors(3, 4);
            console.locate(25, 54);
            console.print(" : " + digits);
            state.useTextColors();
            chosen = static_cast<float>(screenkit::textToNumber(digits));
        } else if (key[0] == '\r') {
            break;
        } else {
            console.beep();
        }
    }
    console.setColors(state.textColor);
    portfolio.currentFund = chosen;
    // The limit is the number shown on screen, not AllRecordsFund: with 12 funds, 13 becomes
    // AllRecordsFund, while a typed 31 is refused.
    if (chosen < 1 || chosen > choices) return NoFundChosen;
    if (offerAllRecords && chosen == portfolio.fundCount + 1) {
        portfolio.currentFund = AllRecordsFund;
        return AllRecordsFund;
    }
    return chosen;
}

void editFundNames(FundbookState& state) {
    auto& console = state.console;
    Portfolio& portfolio = state.portfolio;
    for (;;) {
        console.locate(21, 15);
        console.print(" Select A)dd, C)hange, D)elete a FUND name or <ENTER> ");
        const std::string typed = console.waitKey();
        // The cast keeps bytes above 127 from reaching toupper as negative values, for which it is
        // undefined.
        const char action = static_cast<char>(std::toupper(static_cast<unsigned char>(typed[0])));
        if (static_cast<unsigned char>(action) >= 32) console.print(std::string(1, action));
        if (action != 'A' && action != 'C' && action != 'D') return;

        int chosen = 0;
        bool goOn = true;
        if (action == 'C' || action == 'D') {
            if (portfolio.fundCount == 0) {
                console.locate(23, 30);
                console.print("No Funds in File.");
                screenkit::pressEnterToContinue(state);
                return;
            }
            const float picked = pickFund(state, false);
            // NoFundChosen is 0, so the lower limit catches it; the list is then redrawn and the
            // question asked again.
            if (picked < 1 || picked > portfolio.fundCount) {
                console.beep();
                goOn = false;
            } else {
                chosen = static_cast<int>(std::lround(picked));
            }
        }
        if (goOn) {
            console.locate(25, 1);
            console.print(std::string(80, ' '));
            if (action == 'A') {
                console.locate(23, 15);
                const std::string name = console.inputLine("Type Name of New Fund or <ENTER>: ", RefusedInNames);
                if (!name.empty()) {
                    // addFund does not check for room itself, so a full table must be turned away
                    // here.
                    if (portfolio.fundCount >= MaxFunds) {
                        console.clearScreen();
                        console.locate(15, 8);
                        console.printLine("Funds Names limit 30, cannot add more. Start a new File.");
                        screenkit::pressEnterToContinue(state);
                        return;
                    }
                    addFund(portfolio, name);
                }
            } else if (action == 'C') {
                console.locate(23, 15);
                const std::string name = console.inputLine(" Type New Name of Fund or <ENTER>: ", RefusedInNames);
                if (!name.empty()) {
                    portfolio.fund(chosen).name = name;
                    portfolio.fund(chosen).numberText = screenkit::numberToText(static_cast<float>(chosen));
                    // The new name may belong elsewhere: renaming Alpha to Gamma beside Beta makes
                    // Beta fund 1 and Gamma fund 2, and their records are renumbered to match.
                    // chosen may name another fund from here on.
                    sortFunds(state);
                }
            } else if (recordsOfFund(portfolio, static_cast<float>(chosen)) > 0) {
                // Deletion would carry these records to the last number and then drop that number
                // from the count, leaving them without a fund.
                console.locate(23, 10);
                console.print("There are record/s in this Fund, which must be deleted first.");
                screenkit::pressEnterToContinue(state);
            } else {
                console.locate(22, 10);
                console.print(state.promptBlank);
                console.locate(22, 8);
                console.print("Are you sure you want to delete: " + portfolio.fund(chosen).name);
                console.setColors(3, 4);
                console.locate(25, 30);
                console.print(" Y)es or <ENTER> ? ");
                state.useTextColors();
                if (screenkit::isYes(console.waitKey())) deleteFund(state, chosen);
            }
        }
        showFundList(state);
    }
}

void sortFunds(FundbookState& state) { sortFundsByName(state.portfolio); }
// Positions start at 1, so a mark of 0 matches none and names alone decide the order.
void sortFundsByName(Portfolio& portfolio) { sortFundTable(portfolio, 0); }

void addFund(Portfolio& portfolio, const std::string& name) {
    // The count goes up first because funds() then gives the new last position, and the sort
    // covers only the positions counted.
    portfolio.fundCount = portfolio.fundCount + 1;
    const int position = portfolio.funds();
    portfolio.fund(position).name = name;
    portfolio.fund(position).numberText = screenkit::numberToText(static_cast<float>(position));
    sortFundTable(portfolio, 0);
}

}  // namespace fundbook
