#include "fundbook/calc/record_sort.h"

#include <string>
#include <utility>

#include "fundbook/calc/calendar_date.h"

namespace fundbook {

std::string dateSortKey(std::string_view dateText) {
    const auto digit = [&](std::size_t i) { return i < dateText.size() && dateText[i] >= '0' && dateText[i] <= '9'; };
    if (!digit(0) || !digit(1)) return std::string(dateText);
    // Two-digit years as POSIX reads them: 69 to 99 are 1969 to 1999, 00 to 68 are 2000 to 2068.
    const int year = yearOfTwoDigits((dateText[0] - '0') * 10 + (dateText[1] - '0'));
    return std::to_string(year / 100) + std::string(dateText);
}

int sortRecordTable(Portfolio& portfolio, int markedRecord) {
    const int n = portfolio.recordsHeld();
    int marked = markedRecord >= 1 && markedRecord <= n ? markedRecord : 0;
    // A marked record ranks last, whatever the dates; otherwise dates compare by their keys.
    const auto inOrder = [&](int a, int b) {
        if (a == marked) return false;
        if (b == marked) return true;
        return dateSortKey(portfolio.record(a).dateText) <= dateSortKey(portfolio.record(b).dateText);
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

}  // namespace fundbook
