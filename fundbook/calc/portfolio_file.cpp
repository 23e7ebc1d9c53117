/*
 * Writes a portfolio as lines of values and reads it back: a header of 4 values, then 2 per fund,
 * then 8 per record. Both functions must list the values in the same order, since the reader goes
 * by position. Loading takes the counts first, because they decide how many lines follow and which
 * fund numbers are valid.
 */
#include "fundbook/calc/portfolio_file.h"

#include <algorithm>
#include <memory>

#include "screenkit/text/data_file_text.h"
#include "screenkit/text/pictures.h"

namespace fundbook {

using screenkit::DataFileReader;
using screenkit::DataFileWriter;
using screenkit::takeCount;
using screenkit::takeNumber;
using screenkit::takeText;

namespace {

bool isTypeCode(const std::string& code) { return code == "B" || code == "S" || code == "D" || code == "F"; }

}  // namespace

std::string savePortfolio(const Portfolio& portfolio) {
    DataFileWriter file;
    // The record count comes first, the fund count second.
    file.number(portfolio.recordCount);
    file.number(portfolio.fundCount);
    file.text(portfolio.fund(AllRecordsFund).name);
    file.text(portfolio.fund(AllRecordsFund).numberText);
    file.endLine();
    // The cap at 30 keeps position 31 out of the fund lines; the header already holds it.
    for (int f = 1; f <= std::min(portfolio.funds(), MaxFunds); ++f) {
        file.text(portfolio.fund(f).name);
        file.text(portfolio.fund(f).numberText);
        file.endLine();
    }
    for (int r = 1; r <= std::min(portfolio.recordsHeld(), MaxRecords); ++r) {
        const TransactionRecord& record = portfolio.record(r);
        file.number(record.fundNumber);
        file.number(record.pricePerShare);
        file.number(record.shares);
        file.number(record.fees);
        file.number(record.cashDividends);
        file.number(record.bookCost);
        file.text(record.typeCode);
        file.text(record.dateText);
        file.endLine();
    }
    return file.finish();
}

// Totals, recordBuffer and the current positions are not in the file; they come through from the
// copy unchanged.
bool loadPortfolio(std::string_view content, Portfolio& portfolio) {
    // Read into a copy: the portfolio in memory changes only once the whole file has
    // been read. Positions beyond the new counts keep what they held.
    auto loaded = std::make_unique<Portfolio>(portfolio);
    DataFileReader file(content);

    const auto header = file.line(4);
    if (!header) return false;
    float recordCount = 0;
    float fundCount = 0;
    FundEntry& allRecords = loaded->fund(AllRecordsFund);
    if (!takeCount((*header)[0], 0, MaxRecords, recordCount) || !takeCount((*header)[1], 0, MaxFunds, fundCount) ||
        !takeText((*header)[2], allRecords.name) || !takeText((*header)[3], allRecords.numberText))
        return false;
    // Must be set before the loops, whose limits funds() and recordsHeld() are worked out from
    // these counts.
    loaded->recordCount = recordCount;
    loaded->fundCount = fundCount;

    for (int f = 1; f <= loaded->funds(); ++f) {
        const auto line = file.line(2);
        // The number text must be present and readable, although it is replaced right below.
        if (!line || !takeText((*line)[0], loaded->fund(f).name) || !takeText((*line)[1], loaded->fund(f).numberText))
            return false;
        // The fund sort reads a fund's number from this text: it must be its position.
        loaded->fund(f).numberText = screenkit::numberToText(static_cast<float>(f));
    }
    for (int r = 1; r <= loaded->recordsHeld(); ++r) {
        const auto line = file.line(8);
        if (!line) return false;
        TransactionRecord& record = loaded->record(r);
        const auto& v = *line;
        // The tests run left to right, so typeCode is filled before isTypeCode looks at it. With
        // fundCount 3, a record of fund 4 is refused.
        if (!takeCount(v[0], 1, fundCount, record.fundNumber) || !takeNumber(v[1], record.pricePerShare) ||
            !takeNumber(v[2], record.shares) || !takeNumber(v[3], record.fees) ||
            !takeNumber(v[4], record.cashDividends) || !takeNumber(v[5], record.bookCost) ||
            !takeText(v[6], record.typeCode) || !isTypeCode(record.typeCode) || !takeText(v[7], record.dateText))
            return false;
    }
    // Lines left over mean the counts and the content disagree, so the load fails as a whole.
    if (!file.atEnd()) return false;
    portfolio = std::move(*loaded);
    return true;
}

}  // namespace fundbook
