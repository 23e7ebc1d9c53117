/*
 * Names record types and moves a record between the table and the edit buffer. The buffer carries
 * no fund number, so appendRecord adds it from currentFund.
 */
#include "fundbook/calc/portfolio.h"

namespace fundbook {

Portfolio::Portfolio() {
    fundTable[AllRecordsFund].name = "All Records";
    fundTable[AllRecordsFund].numberText = "31";
}

std::string typeDisplayName(const TransactionRecord& record) {
    // Later rules override earlier ones: a "D" with price and book cost both 0 is "Div Shrs".
    std::string name;
    if (record.typeCode == "B") name = "Bought";
    if (record.typeCode == "S") name = "Sold";
    if (record.typeCode == "F") name = "Fees";
    // Price 0 with book cost -50 gives "Div Cash"; price 12 with book cost 0 gives "Div Shrs".
    if (record.typeCode == "D" && record.pricePerShare == 0) name = "Div Cash";
    if (record.typeCode == "D" && record.bookCost == 0) name = "Div Shrs";
    return name;
}

RecordBuffer bufferOf(const TransactionRecord& record) {
    // Matched by position to RecordBuffer's members; two swapped floats would still compile.
    return {record.typeCode, record.dateText,      record.pricePerShare, record.shares,
            record.fees,     record.cashDividends, record.bookCost};
}

void storeBuffer(const RecordBuffer& buffer, TransactionRecord& record) {
    record.typeCode = buffer.typeCode;
    record.dateText = buffer.dateText;
    record.pricePerShare = buffer.pricePerShare;
    record.shares = buffer.shares;
    record.fees = buffer.fees;
    record.cashDividends = buffer.cashDividends;
    record.bookCost = buffer.bookCost;
}

void appendRecord(Portfolio& portfolio) {
    const RecordBuffer& buffer = portfolio.recordBuffer;
    // Raised first, because recordsHeld then gives the new position: 999 becomes 1000, the last
    // slot. recordCount must be below MaxRecords on entry.
    portfolio.recordCount = portfolio.recordCount + 1;
    TransactionRecord& record = portfolio.record(portfolio.recordsHeld());
    storeBuffer(buffer, record);
    record.fundNumber = portfolio.currentFund;
    portfolio.currentRecord = portfolio.recordCount;
}

}  // namespace fundbook
