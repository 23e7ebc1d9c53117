#include "fundbook/calc/record_sort.h"

#include <utility>

#include "screenkit/screens/prompts.h"

namespace fundbook {

int sortRecordTable(Portfolio& portfolio, int markedRecord) {
    const int n = portfolio.recordsHeld();
    int marked = markedRecord >= 1 && markedRecord <= n ? markedRecord : 0;
    // A marked record ranks last, whatever the dates; otherwise dates compare as text.
    const auto inOrder = [&](int a, int b) {
        if (a == marked) return false;
        if (b == marked) return true;
        return portfolio.record(a).dateText <= portfolio.record(b).dateText;
    };
    // Shell sort in exactly this sequence of comparisons: records with equal dates end
    // in the order it leaves them, which users see.
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i <= n - 1; ++i) {
            for (int j = i - gap + 1; j >= 1; j -= gap) {
                if (inOrder(j, j + gap)) break;
                std::swap(portfolio.record(j), portfolio.record(j + gap));
                if (marked == j) {
                    marked = j + gap;
                } else if (marked == j + gap) {
                    marked = j;
                }
            }
        }
    }
    return marked;
}

void sortRecords(FundbookState& state, int markedRecord) {
    screenkit::Console& console = state.console;
    console.clearScreen();
    if (state.portfolio.recordsHeld() == 0) {
        console.locate(5, 30);
        console.printLine(" No Records to Sort ");
        screenkit::pressEnterToContinue(state);
        return;
    }
    console.locate(5, 25);
    console.printLine("Please wait, sorting data file.");
    sortRecordTable(state.portfolio, markedRecord);
    screenkit::flashInstructionCarriedOut(state);
}

}  // namespace fundbook
