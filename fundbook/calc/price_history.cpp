/*
 * Reads, writes, updates and searches a list of fund prices kept sorted by date and then fund.
 * readPriceHistory checks the CSV row by row, stops at the first problem, and sorts what it
 * accepted. setPrice keeps that order when it adds a price, and lastPriceOnOrBefore relies on it
 * to stop early.
 */
#include "fundbook/calc/price_history.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "screenkit/text/cp437.h"
#include "screenkit/text/csv.h"
#include "screenkit/text/entry_text.h"
#include "screenkit/text/number_text.h"
#include "screenkit/text/table_writer.h"

namespace fundbook::calc {

namespace {

constexpr std::array<std::string_view, 3> Columns = {"date", "fund", "price"};

// The one definition of the history's order: the sort in readPriceHistory and the search in
// setPrice must agree on it.
bool before(const PricePoint& a, const PricePoint& b) {
    return std::tie(a.date, a.fund) < std::tie(b.date, b.fund);
}

}  // namespace

PriceHistoryReading readPriceHistory(std::string_view csv) {
    PriceHistoryReading reading;
    const screenkit::CsvReading rows = screenkit::readCsv(csv);
    // Drops the rows accepted so far, so a refused file yields its line and problem but no prices.
    const auto refuse = [&](int line, std::string problem) {
        reading.history = {};
        reading.lines.clear();
        reading.badLine = line;
        reading.problem = std::move(problem);
        return reading;
    };
    // Empty content is no error: it gives an empty history with badLine 0.
    if (rows.rows.empty()) {
        if (rows.badLine != 0) return refuse(rows.badLine, "not CSV");
        return reading;
    }
    const screenkit::CsvRow& header = rows.rows.front();
    // Where each of Columns stands in the file: the header "price,date,fund" gives 1, 2, 0.
    std::array<std::size_t, 3> at{};
    for (std::size_t c = 0; c < Columns.size(); ++c) {
        const auto found = std::find(header.fields.begin(), header.fields.end(), Columns[c]);
        // Exactly three fields, with the three names found among them, leave no room for a
        // repeated or extra column.
        if (found == header.fields.end() || header.fields.size() != Columns.size())
            return refuse(header.line, "the header must name the columns date, fund and price");
        at[c] = static_cast<std::size_t>(found - header.fields.begin());
    }
    for (std::size_t r = 1; r < rows.rows.size(); ++r) {
        const screenkit::CsvRow& row = rows.rows[r];
        if (row.fields.size() != Columns.size()) return refuse(row.line, "three fields wanted: date, fund and price");
        const std::string& dateText = row.fields[at[0]];
        const std::optional<CalendarDate> date = commandDate(dateText);
        if (!date) return refuse(row.line, "date \"" + dateText + "\" is not a date (YYYY-MM-DD or YY MM DD)");
        const std::optional<std::string> fund = screenkit::utf8ToCp437(row.fields[at[1]]);
        if (!fund || fund->empty()) return refuse(row.line, "no fund named");
        const std::string& priceText = row.fields[at[2]];
        const std::optional<float> price =
            screenkit::isPlainFigureText(priceText, false) ? screenkit::figureFromText(priceText, false) : std::nullopt;
        if (!price) return refuse(row.line, "price \"" + priceText + "\" is not a figure (digits and a point)");
        const PricePoint point{*date, *fund, *price};
        // The points are still in file order here, so the search for a duplicate has to go through
        // them one by one.
        const auto same = std::find_if(reading.history.points.begin(), reading.history.points.end(),
                                       [&](const PricePoint& p) { return p.date == point.date && p.fund == point.fund; });
        if (same != reading.history.points.end())
            return refuse(row.line, "a second price of \"" + row.fields[at[1]] + "\" on " + isoDateText(*date));
        reading.history.points.push_back(point);
        reading.lines.push_back(row.line);
    }
    // Checked after the rows, so that a problem in a row that could be read is reported first.
    if (rows.badLine != 0) return refuse(rows.badLine, "not CSV");
    std::vector<std::size_t> order(reading.lines.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return before(reading.history.points[a], reading.history.points[b]);
    });
    PriceHistoryReading sorted;
    for (std::size_t i : order) {
        sorted.history.points.push_back(reading.history.points[i]);
        sorted.lines.push_back(reading.lines[i]);
    }
    return sorted;
}

std::string priceHistoryText(const PriceHistory& history) {
    screenkit::TableWriter csv{"date", "fund", "price"};
    for (const PricePoint& p : history.points) csv.text(isoDateText(p.date)).text(p.fund).exactFigure(p.price).endRow();
    return csv.finish();
}

void setPrice(PriceHistory& history, const PricePoint& point) {
    auto& points = history.points;
    // In a sorted history this is either the point with the same date and fund or the place where
    // the new one belongs.
    const auto at = std::lower_bound(points.begin(), points.end(), point, before);
    if (at != points.end() && at->date == point.date && at->fund == point.fund)
        at->price = point.price;
    else
        points.insert(at, point);
}

std::optional<PricePoint> lastPriceOnOrBefore(const PriceHistory& history, std::string_view fund,
                                              const CalendarDate& date) {
    std::optional<PricePoint> last;
    for (const PricePoint& p : history.points) {
        // Dates ascend, so nothing after the first later date can qualify, and the last match
        // before it is the latest. With prices on the 1st and the 10th, the 5th gives that of the
        // 1st; a date before both gives none.
        if (date < p.date) break;
        if (p.fund == fund) last = p;
    }
    return last;
}

}  // namespace fundbook::calc
