// A portfolio's records across its archives: the live file and the files that `archive`
// moved its older records to, joined into one history without the opening records that
// stand in the later file for what the earlier one holds. The returns and the gains are
// worked out on a history, which can hold more records than one file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fundbook/calc/calendar_date.h"
#include "fundbook/calc/portfolio.h"

namespace fundbook::calc {

struct HistoryRecord {
    TransactionRecord record;  // its fundNumber is the fund's position in FundHistory::funds, from 1
    int file = 0;              // the file it came from, in the order the files were joined
    int position = 0;          // its position in that file
};

struct FundHistory {
    std::vector<std::string> funds;  // names; funds[k - 1] is fund k
    std::vector<HistoryRecord> records;

    int fundCount() const { return static_cast<int>(funds.size()); }
    const std::string& fundName(int fund) const { return funds[static_cast<std::size_t>(fund - 1)]; }
    // The fund of that exact name, or 0.
    int fundNamed(std::string_view name) const;
};

// The portfolio's funds and records, as file `file`.
FundHistory historyOf(const Portfolio& portfolio, int file = 0);

// A record whose date is not a date.
struct UndatedRecord {
    int file = 0;
    int position = 0;
};

// The records in date order (records of one date in file order), each with its date;
// only those of `fund` when it is not 0.
struct DatedRecord {
    const HistoryRecord* entry = nullptr;
    CalendarDate date;
    long day = 0;
};
struct DatedRecords {
    std::vector<DatedRecord> records;
    std::optional<UndatedRecord> undated;
};
DatedRecords inDateOrder(const FundHistory& history, int fund = 0);

// The opening records that stand, dated `dateText`, for a fund's records (in file
// order): a "B" record of everything but the sales, and an "S" record of the sales when
// there were any, their figures as the portfolio file keeps them (seven digits), then a
// small "B" record of what seven digits could not hold. Added one after the other as the
// reports add records, they come to the fund's shares and book cost exactly as its
// records did; the "B" record carries the book cost of the records that are not sales,
// which the current value report's invested cost adds up. Nothing for no records.
std::vector<TransactionRecord> openingRecords(const std::vector<TransactionRecord>& fundRecords, float fundNumber,
                                              const std::string& dateText);

// The records of each fund of `earlier`, by name, with their fundNumber in `later`'s
// numbering; empty vectors for the funds `earlier` does not have.
std::vector<std::vector<TransactionRecord>> recordsByFund(const FundHistory& earlier, const FundHistory& later);

// The positions (in `later.records`) of the opening records that stand for `earlier`'s
// records; nothing when some of them are missing from `later`.
std::optional<std::vector<std::size_t>> openingsOf(const FundHistory& earlier, const FundHistory& later);

// Files joined oldest first, the live portfolio last.
struct JoinedHistory {
    FundHistory history;
    // The file (counted from 0) that lacks the opening records of the one before it, if any.
    std::optional<int> unmatched;
};
JoinedHistory joinHistories(const std::vector<FundHistory>& files);

}  // namespace fundbook::calc
