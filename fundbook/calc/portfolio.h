// Everything fundbook holds of one portfolio: fixed-capacity tables, single precision.
#pragma once

#include <array>
#include <string>

namespace fundbook {

constexpr int MaxFunds = 30;
constexpr int MaxRecords = 1000;
constexpr int AllRecordsFund = 31;

struct FundEntry {
    std::string name;
    std::string numberText;  // its own position as numberToText writes it: " 1" ... " 30"
    friend bool operator==(const FundEntry&, const FundEntry&) = default;
};

struct TransactionRecord {
    float fundNumber = 0;
    float pricePerShare = 0;
    float shares = 0;  // negative in a sale
    float fees = 0;
    float cashDividends = 0;
    float bookCost = 0;
    std::string typeCode;  // "B", "S", "D" or "F"
    std::string dateText;  // "YY MM DD", compared by dateSortKey
    friend bool operator==(const TransactionRecord&, const TransactionRecord&) = default;
};

// The record being typed or corrected: a record without its fund number.
struct RecordBuffer {
    std::string typeCode;
    std::string dateText;
    float pricePerShare = 0;
    float shares = 0;
    float fees = 0;
    float cashDividends = 0;
    float bookCost = 0;
    friend bool operator==(const RecordBuffer&, const RecordBuffer&) = default;
};

struct FundTotals {
    // Positions 1 to 31 (index 0 unused); 31 holds the portfolio totals.
    std::array<float, 32> totalShares{};
    std::array<float, 32> totalBookCost{};
    std::array<float, 32> currentPrice{};
    std::array<float, 32> currentValue{};
    std::array<float, 32> gainLoss{};
    std::array<float, 32> gainLossPercent{};
    std::array<float, 32> investedCost{};
    friend bool operator==(const FundTotals&, const FundTotals&) = default;
};

struct Portfolio {
    Portfolio();

    float fundCount = 0;
    float recordCount = 0;
    // Positions 1 to 31 (index 0 unused); 31 is the "All Records" entry.
    std::array<FundEntry, 32> fundTable{};
    // Positions 1 to 1,000 (index 0 unused).
    std::array<TransactionRecord, MaxRecords + 1> records{};
    RecordBuffer recordBuffer;
    FundTotals totals;
    float currentFund = 0;
    float editorFund = 0;
    float currentRecord = 0;
    int shownRecord = 0;

    int funds() const { return static_cast<int>(fundCount + 0.5f); }
    int recordsHeld() const { return static_cast<int>(recordCount + 0.5f); }
    FundEntry& fund(int position) { return fundTable[static_cast<std::size_t>(position)]; }
    const FundEntry& fund(int position) const { return fundTable[static_cast<std::size_t>(position)]; }
    TransactionRecord& record(int position) { return records[static_cast<std::size_t>(position)]; }
    const TransactionRecord& record(int position) const { return records[static_cast<std::size_t>(position)]; }

    friend bool operator==(const Portfolio&, const Portfolio&) = default;
};

std::string typeDisplayName(const TransactionRecord& record);

// The buffer holds a record's fields but its fund number.
RecordBuffer bufferOf(const TransactionRecord& record);
void storeBuffer(const RecordBuffer& buffer, TransactionRecord& record);
// The record editor's last step of A)dd: recordBuffer becomes record recordCount + 1,
// of currentFund, and the current record.
void appendRecord(Portfolio& portfolio);

}  // namespace fundbook
