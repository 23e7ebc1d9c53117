/*
 * Gathers portfolio records into histories, sorts them by date, and lets a few opening records
 * stand for a fund's older ones. To join files, the openings are worked out afresh from the
 * earlier file and looked for in the later one; those found are left out, so that shares and cost
 * are not counted twice. Funds are matched across files by name, since their numbers may differ.
 * The search compares figures exactly, so openings must be worked out the same way when they are
 * written and when they are looked for.
 */
#include "fundbook/calc/history.h"

#include <algorithm>
#include <cmath>

#include "fundbook/calc/arithmetic.h"
#include "screenkit/text/data_file_text.h"

namespace fundbook::calc {

int FundHistory::fundNamed(std::string_view name) const {
    // If two funds share a name, the first one is given.
    for (std::size_t k = 0; k < funds.size(); ++k)
        if (funds[k] == name) return static_cast<int>(k) + 1;
    return 0;
}

FundHistory historyOf(const Portfolio& portfolio, int file) {
    FundHistory history;
    for (int k = 1; k <= portfolio.funds(); ++k) history.funds.push_back(portfolio.fund(k).name);
    for (int d = 1; d <= portfolio.recordsHeld(); ++d) history.records.push_back({portfolio.record(d), file, d});
    return history;
}

// The result points into `history.records`, so the history must outlive it and its records must
// not be added to or moved meanwhile.
DatedRecords inDateOrder(const FundHistory& history, int fund) {
    DatedRecords dated;
    for (const HistoryRecord& entry : history.records) {
        // Tested before the date, so an undated record of another fund does not stop a single
        // fund's list.
        if (fund != 0 && entry.record.fundNumber != static_cast<float>(fund)) continue;
        const std::optional<CalendarDate> date = recordDate(entry.record.dateText);
        if (!date) {
            dated.records.clear();
            dated.undated = UndatedRecord{entry.file, entry.position};
            return dated;
        }
        dated.records.push_back({&entry, *date, daysSinceEpoch(*date)});
    }
    // The sort must be stable: records of one day keep their file order, which decides, for
    // example, whether a purchase comes before a sale.
    std::stable_sort(dated.records.begin(), dated.records.end(),
                     [](const DatedRecord& a, const DatedRecord& b) { return a.day < b.day; });
    return dated;
}

namespace {

// The figure as the portfolio file gives it back: the file keeps seven digits, which
// not every single precision figure survives.
float filed(float value) {
    screenkit::DataFileWriter writer;
    writer.number(value);
    writer.endLine();
    const std::string bytes = writer.finish();
    float back = value;
    screenkit::DataFileReader reader(bytes);
    const auto line = reader.line(1);
    // A figure that cannot be read back is kept as it was.
    if (!line || !screenkit::takeNumber((*line)[0], back)) return value;
    return back;
}

float sum(float total, float value) { return static_cast<float>(wide(total) + wide(value)); }

}  // namespace

std::vector<TransactionRecord> openingRecords(const std::vector<TransactionRecord>& fundRecords, float fundNumber,
                                              const std::string& dateText) {
    if (fundRecords.empty()) return {};
    // The running totals as the reports keep them: stored in single after each addition.
    float shares = 0, cost = 0, soldShares = 0, soldCost = 0;
    bool anySale = false;
    // Records must come in file order, because each addition rounds to single precision and
    // another order could give slightly different totals.
    for (const TransactionRecord& r : fundRecords) {
        shares = sum(shares, r.shares);
        cost = sum(cost, r.bookCost);
        if (r.typeCode == "S") {
            anySale = true;
            soldShares = sum(soldShares, r.shares);
            soldCost = sum(soldCost, r.bookCost);
        }
    }
    std::vector<TransactionRecord> openings;
    const auto add = [&](const char* type, double count, double bookCost, bool priced) {
        TransactionRecord r;
        r.fundNumber = fundNumber;
        r.typeCode = type;
        r.dateText = dateText;
        r.shares = filed(static_cast<float>(count));
        r.bookCost = filed(static_cast<float>(bookCost));
        // The price is made positive whatever the signs of cost and shares; with no shares it is
        // left unset rather than divided by 0.
        if (priced && r.shares != 0) r.pricePerShare = filed(static_cast<float>(std::fabs(wide(r.bookCost) / wide(r.shares))));
        openings.push_back(r);
    };
    if (anySale) {
        // Taking away the negative sales gives back what was put in. Purchases of 100 shares for
        // 1,000 and a sale of -40 shares with book cost -480 total 60 and 520; the "B" record gets
        // 100 and 1,000 at a price of 10, the "S" record -40 and -480 at 12.
        add("B", wide(shares) - wide(soldShares), wide(cost) - wide(soldCost), true);
        add("S", soldShares, soldCost, true);
    } else {
        add("B", shares, cost, true);
    }
    // What seven digits could not hold comes in a small record of its own, until the
    // records add up to the totals exactly.
    for (int step = 0; step < 3; ++step) {
        float s = 0, c = 0;
        for (const TransactionRecord& r : openings) s = sum(s, r.shares), c = sum(c, r.bookCost);
        // The openings are summed in single precision like the totals they must equal. A total
        // near 1234.5677 filed as 1234.568 would call for a correction of about -0.0002, which is
        // itself filed and may need another; at most three are added.
        if (s == shares && c == cost) break;
        add("B", wide(shares) - wide(s), wide(cost) - wide(c), false);
    }
    return openings;
}

std::vector<std::vector<TransactionRecord>> recordsByFund(const FundHistory& earlier, const FundHistory& later) {
    std::vector<std::vector<TransactionRecord>> byFund(later.funds.size());
    for (const HistoryRecord& entry : earlier.records) {
        const int k = static_cast<int>(entry.record.fundNumber + 0.5f);
        if (k < 1 || k > earlier.fundCount()) continue;
        const int there = later.fundNamed(earlier.fundName(k));
        // Records of a fund that `later` lacks are dropped without notice here; openingsOf checks
        // for such funds before it calls this.
        if (there == 0) continue;
        TransactionRecord record = entry.record;
        record.fundNumber = static_cast<float>(there);
        byFund[static_cast<std::size_t>(there - 1)].push_back(record);
    }
    return byFund;
}

namespace {

// The date is left out of the comparison, because openingsOf builds its openings with no date
// while those in the file carry one.
bool sameFigures(const TransactionRecord& a, const TransactionRecord& b) {
    return a.fundNumber == b.fundNumber && a.pricePerShare == b.pricePerShare && a.shares == b.shares &&
           a.fees == b.fees && a.cashDividends == b.cashDividends && a.bookCost == b.bookCost &&
           a.typeCode == b.typeCode;
}

}  // namespace

std::optional<std::vector<std::size_t>> openingsOf(const FundHistory& earlier, const FundHistory& later) {
    // A fund of the earlier file that the later one lost has nothing to stand for it.
    for (const std::string& name : earlier.funds)
        if (later.fundNamed(name) == 0) {
            bool anyRecord = false;
            const int k = earlier.fundNamed(name);
            for (const HistoryRecord& entry : earlier.records)
                if (entry.record.fundNumber == static_cast<float>(k)) anyRecord = true;
            // A lost fund matters only if it had records; an unused one needs no opening.
            if (anyRecord) return std::nullopt;
        }
    const std::vector<std::vector<TransactionRecord>> byFund = recordsByFund(earlier, later);
    std::vector<std::size_t> found;
    std::vector<bool> taken(later.records.size(), false);
    for (std::size_t k = 0; k < byFund.size(); ++k) {
        for (const TransactionRecord& opening : openingRecords(byFund[k], static_cast<float>(k + 1), "")) {
            bool matched = false;
            for (std::size_t d = 0; d < later.records.size() && !matched; ++d) {
                // Each later record can stand for one opening only, so two openings with equal
                // figures need two records.
                if (taken[d] || !sameFigures(later.records[d].record, opening)) continue;
                taken[d] = matched = true;
                found.push_back(d);
            }
            if (!matched) return std::nullopt;
        }
    }
    // Matches were found fund by fund; sorting puts them in file order.
    std::sort(found.begin(), found.end());
    return found;
}

JoinedHistory joinHistories(const std::vector<FundHistory>& files) {
    JoinedHistory joined;
    FundHistory& all = joined.history;
    // Funds by name, in the order the newest file numbers them, then any only older files had.
    for (auto file = files.rbegin(); file != files.rend(); ++file)
        for (const std::string& name : file->funds)
            if (all.fundNamed(name) == 0) all.funds.push_back(name);
    for (std::size_t f = 0; f < files.size(); ++f) {
        std::vector<bool> skipped(files[f].records.size(), false);
        if (f > 0) {
            // Each file is checked against the whole of the one before it, that file's own
            // openings included, because the later openings carry those amounts too.
            const std::optional<std::vector<std::size_t>> openings = openingsOf(files[f - 1], files[f]);
            if (!openings) {
                // The history returned then holds only the records of the files before this one.
                joined.unmatched = static_cast<int>(f);
                return joined;
            }
            for (std::size_t d : *openings) skipped[d] = true;
        }
        for (std::size_t d = 0; d < files[f].records.size(); ++d) {
            if (skipped[d]) continue;
            HistoryRecord entry = files[f].records[d];
            const int k = static_cast<int>(entry.record.fundNumber + 0.5f);
            // The number is translated through the name into the joined numbering; one outside the
            // file's funds becomes 0, which belongs to no fund.
            entry.record.fundNumber =
                k >= 1 && k <= files[f].fundCount() ? static_cast<float>(all.fundNamed(files[f].fundName(k))) : 0.0f;
            all.records.push_back(entry);
        }
    }
    return joined;
}

}  // namespace fundbook::calc
