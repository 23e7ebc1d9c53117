/*
 * Divides a portfolio's records at a date and works out, in memory only, the new archive and the
 * portfolio that remains. An existing archive is first renumbered to the portfolio's funds; then
 * the portfolio's opening records are matched against it to decide whether to extend it, finish an
 * interrupted run or refuse. The remaining portfolio is made of fresh opening records, computed
 * from the whole new archive, followed by the records kept. A refusal returns before either result
 * is set, so the refusal has to be looked at first.
 */
#include "fundbook/calc/archive.h"

#include <vector>

namespace fundbook::calc {

namespace {

// The records must already use the fund numbers of `live`, whose fund table is copied. The record
// limit is not checked here; archiveBefore does that before it calls.
std::unique_ptr<Portfolio> withFundsOf(const Portfolio& live, const std::vector<TransactionRecord>& records) {
    auto p = std::make_unique<Portfolio>();
    p->fundCount = live.fundCount;
    p->fundTable = live.fundTable;
    for (const TransactionRecord& r : records) {
        // The count goes up first because the new record's place is the count itself, numbered
        // from 1.
        p->recordCount += 1;
        p->record(p->recordsHeld()) = r;
    }
    return p;
}

FundHistory historyOfRecords(const FundHistory& funds, const std::vector<TransactionRecord>& records) {
    FundHistory h;
    h.funds = funds.funds;
    // Positions count from 1 while the vector's index counts from 0: the record at index 0 gets
    // position 1.
    for (std::size_t d = 0; d < records.size(); ++d) h.records.push_back({records[d], 0, static_cast<int>(d) + 1});
    return h;
}

// The opening records of every fund of `archived`, in fund order.
std::vector<TransactionRecord> openingsFor(const FundHistory& archived, const std::string& dateText) {
    std::vector<TransactionRecord> openings;
    // Index k holds the records of fund k + 1, hence the number passed to openingRecords.
    const std::vector<std::vector<TransactionRecord>> byFund = recordsByFund(archived, archived);
    for (std::size_t k = 0; k < byFund.size(); ++k)
        for (const TransactionRecord& r : openingRecords(byFund[k], static_cast<float>(k + 1), dateText))
            openings.push_back(r);
    return openings;
}

// The records but those at the given positions.
std::vector<TransactionRecord> without(const std::vector<TransactionRecord>& records,
                                       const std::vector<std::size_t>& positions) {
    // Marking instead of erasing keeps the positions valid throughout and the remaining records in
    // order. Positions count from 0 and must lie within `records`.
    std::vector<bool> out(records.size(), false);
    for (std::size_t d : positions) out[d] = true;
    std::vector<TransactionRecord> kept;
    for (std::size_t d = 0; d < records.size(); ++d)
        if (!out[d]) kept.push_back(records[d]);
    return kept;
}

}  // namespace

ArchiveOutcome archiveBefore(const Portfolio& live, const Portfolio* existing, const CalendarDate& before) {
    ArchiveOutcome outcome;
    const FundHistory liveHistory = historyOf(live);
    const long boundary = daysSinceEpoch(before);
    std::vector<TransactionRecord> older, kept;
    // Runs parallel to the portfolio's records: days[d] is the date of record d. The later steps
    // rely on this.
    std::vector<long> days;
    for (const HistoryRecord& entry : liveHistory.records) {
        // A record without a readable date belongs on neither side of the boundary, so a single
        // one stops the archive.
        const std::optional<CalendarDate> date = recordDate(entry.record.dateText);
        if (!date) {
            outcome.refusal = ArchiveRefusal::UndatedRecord;
            outcome.undated = {0, entry.position};
            return outcome;
        }
        // The date itself is not included: archiving before 1 January moves a record of 31
        // December and keeps one of 1 January.
        days.push_back(daysSinceEpoch(*date));
        (days.back() < boundary ? older : kept).push_back(entry.record);
    }

    // The archive's records in the portfolio's numbering.
    std::vector<TransactionRecord> archived;
    if (existing) {
        const FundHistory old = historyOf(*existing, 1);
        for (int k = 1; k <= existing->funds(); ++k) {
            // Funds are matched by name, since the two files may number them differently. A fund
            // the portfolio no longer has is a reason to refuse only if the archive holds records
            // of it.
            if (liveHistory.fundNamed(old.fundName(k)) != 0) continue;
            for (const HistoryRecord& entry : old.records)
                if (entry.record.fundNumber == static_cast<float>(k)) {
                    outcome.refusal = ArchiveRefusal::ArchiveFundLost;
                    return outcome;
                }
        }
        for (const HistoryRecord& entry : old.records) {
            const int k = static_cast<int>(entry.record.fundNumber + 0.5f);
            if (k < 1 || k > old.fundCount()) continue;
            TransactionRecord r = entry.record;
            // A fund that is number 2 in the archive and 5 in the portfolio gets 5 here, so that
            // records of both files can be compared and joined.
            r.fundNumber = static_cast<float>(liveHistory.fundNamed(old.fundName(k)));
            archived.push_back(r);
        }
        for (const HistoryRecord& entry : old.records)
            if (!recordDate(entry.record.dateText)) {
                outcome.refusal = ArchiveRefusal::UndatedRecord;
                outcome.undated = {1, entry.position};
                return outcome;
            }
    }

    const FundHistory olderHistory = historyOfRecords(liveHistory, older);
    std::vector<TransactionRecord> newArchive;
    if (!existing) {
        newArchive = older;
    } else {
        const FundHistory archivedHistory = historyOfRecords(liveHistory, archived);
        // A result means the portfolio's opening records stand for this archive, and gives their
        // indexes in the portfolio's history.
        if (const auto openings = openingsOf(archivedHistory, liveHistory)) {
            // The opening records go, wherever they stand; the other records before the date move.
            std::vector<bool> opening(liveHistory.records.size(), false);
            for (std::size_t d : *openings) {
                // An opening record dated on the boundary passes, so archiving again to the same
                // date is allowed; only a later one shows that the archive reaches past it.
                if (days[d] > boundary) {
                    outcome.refusal = ArchiveRefusal::AlreadyArchived;
                    return outcome;
                }
                opening[d] = true;
            }
            // The first split treated opening records as ordinary ones, so it is done again
            // without them. Keeping them beside the new ones, or moving them, would count the
            // archived shares twice.
            newArchive = archived;
            kept.clear();
            for (std::size_t d = 0; d < liveHistory.records.size(); ++d) {
                if (opening[d]) continue;
                (days[d] < boundary ? newArchive : kept).push_back(liveHistory.records[d].record);
            }
        } else {
            // An archive that stopped between its two files: the archive ends with the
            // records the portfolio still holds before the date.
            bool resumed = archived == older;
            // Tries each way to cut the archive into what it held before and a tail added by the
            // stopped run. Say it held 10 records and the run added 3: the portfolio still has its
            // opening records and those 3 before the date. At tail 3 the opening records match the
            // first 10, and the rest equals the last 3. The plain comparison above covers an
            // archive that was new in that run.
            for (std::size_t tail = 0; !resumed && tail <= older.size() && tail <= archived.size(); ++tail) {
                const std::size_t head = archived.size() - tail;
                const FundHistory earlier = historyOfRecords(liveHistory, {archived.begin(), archived.begin() + static_cast<std::ptrdiff_t>(head)});
                // Matched against the older records only, so that the positions found are indexes
                // into `older`, as without() needs.
                const auto standing = openingsOf(earlier, olderHistory);
                if (!standing) continue;
                resumed = without(older, *standing) == std::vector<TransactionRecord>(archived.begin() + static_cast<std::ptrdiff_t>(head), archived.end());
            }
            if (!resumed) {
                outcome.refusal = ArchiveRefusal::NotThisArchive;
                return outcome;
            }
            // `kept` from the first split stands as it is: everything before the date is either in
            // the archive or an old opening record, to be replaced below.
            outcome.resumed = true;
            newArchive = archived;
        }
    }
    if (newArchive.size() > static_cast<std::size_t>(MaxRecords)) {
        outcome.refusal = ArchiveRefusal::ArchiveFull;
        return outcome;
    }
    // Computed from the whole archive and not just the records moved now, so that they carry over
    // the earlier archived records as well.
    std::vector<TransactionRecord> newLive = openingsFor(historyOfRecords(liveHistory, newArchive), recordDateText(before));
    // Counted before the kept records join the same vector.
    outcome.openings = static_cast<int>(newLive.size());
    newLive.insert(newLive.end(), kept.begin(), kept.end());
    // The portfolio can grow when few records move and more opening records take their place, so
    // it needs its own check.
    if (newLive.size() > static_cast<std::size_t>(MaxRecords)) {
        outcome.refusal = ArchiveRefusal::PortfolioFull;
        return outcome;
    }
    // With 10 records in the archive before and 13 after, 3 moved. For a new archive `archived` is
    // empty, and all the older records count.
    outcome.moved = outcome.resumed ? 0 : static_cast<int>(newArchive.size() - archived.size());
    outcome.archive = withFundsOf(live, newArchive);
    outcome.live = withFundsOf(live, newLive);
    return outcome;
}

}  // namespace fundbook::calc
