/*
 * Turns a portfolio into the bytes of its file and back. Writing goes through three line writers,
 * for header, funds and records, shared by savePortfolio, which writes everything afresh, and
 * PortfolioFileText::update, which reuses the lines whose data it has already seen. update
 * compares the portfolio with what see stored last time, builds the new text beside the old one,
 * swaps it in and then calls see again. loadPortfolio takes the fields in the order the line
 * writers put them and hands over a portfolio only when the whole content passes.
 */
#include "fundbook/calc/portfolio_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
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

// The rounded count, held within the table, is the number of lines written: a count of 2.6 gives
// 3, one of -1 gives none.
int fundLines(const Portfolio& portfolio) { return std::clamp(portfolio.funds(), 0, MaxFunds); }
int recordLines(const Portfolio& portfolio) { return std::clamp(portfolio.recordsHeld(), 0, MaxRecords); }

void writeHeader(DataFileWriter& file, const Portfolio& portfolio) {
    // The record count comes first, the fund count second.
    file.number(portfolio.recordCount);
    file.number(portfolio.fundCount);
    file.text(portfolio.fund(AllRecordsFund).name);
    file.text(portfolio.fund(AllRecordsFund).numberText);
    file.endLine();
}

void writeFund(DataFileWriter& file, const FundEntry& fund) {
    file.text(fund.name);
    file.text(fund.numberText);
    file.endLine();
}

// loadPortfolio reads these eight fields by position, so a change of order or number here has to
// be made there as well.
void writeRecord(DataFileWriter& file, const TransactionRecord& record) {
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

// Unlike ==, this finds a NaN equal to itself and tells -0 from 0, so a count passes as unchanged
// just when its bits are.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// A short text lives inside its string object; a longer one elsewhere, where its
// characters can change with the object's bytes as they were.
bool textInside(const std::string& text) {
    // The addresses are compared as integers because < between pointers into unrelated objects has
    // no specified result.
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    const auto object = reinterpret_cast<std::uintptr_t>(&text);
    return at >= object && at < object + sizeof text;
}

const unsigned char* memoryOf(const TransactionRecord& record) {
    return reinterpret_cast<const unsigned char*>(&record);
}

}  // namespace

std::string savePortfolio(const Portfolio& portfolio) {
    DataFileWriter file;
    writeHeader(file, portfolio);
    for (int f = 1; f <= fundLines(portfolio); ++f) writeFund(file, portfolio.fund(f));
    for (int r = 1; r <= recordLines(portfolio); ++r) writeRecord(file, portfolio.record(r));
    return file.finish();
}

// The count goes up even when the new bytes equal the old ones: a changed count means look again,
// not that something differs.
StoredPortfolio& StoredPortfolio::operator=(const Portfolio& portfolio) {
    bytes_ = savePortfolio(portfolio);
    ++replacements_;
    return *this;
}

// Compares the records in one memcmp, which works because the table holds them contiguously, then
// the characters of the texts stored outside. The size test comes first: it ensures that as many
// records are held as were seen, so the positions in outside_ stay within them.
bool PortfolioFileText::recordsAsSeen(const Portfolio& portfolio, int records) const {
    const std::size_t size = static_cast<std::size_t>(records) * sizeof(TransactionRecord);
    if (records_.size() != size || (size > 0 && std::memcmp(memoryOf(portfolio.record(1)), records_.data(), size) != 0))
        return false;
    for (const OutsideText& seen : outside_) {
        const TransactionRecord& record = portfolio.record(seen.record);
        if (record.typeCode != seen.typeCode || record.dateText != seen.dateText) return false;
    }
    return true;
}

void PortfolioFileText::see(const Portfolio& portfolio, int funds, int records) {
    started_ = true;
    recordCount_ = portfolio.recordCount;
    fundCount_ = portfolio.fundCount;
    funds_[0] = portfolio.fund(AllRecordsFund);
    for (int f = 1; f <= funds; ++f) funds_[static_cast<std::size_t>(f)] = portfolio.fund(f);
    const unsigned char* first = records > 0 ? memoryOf(portfolio.record(1)) : nullptr;
    records_.assign(first, first + static_cast<std::size_t>(records) * sizeof(TransactionRecord));
    outside_.clear();
    // Walking upwards leaves outside_ sorted by record, as the binary search in update requires.
    for (int r = 1; r <= records; ++r) {
        const TransactionRecord& record = portfolio.record(r);
        if (!textInside(record.typeCode) || !textInside(record.dateText))
            outside_.push_back({r, record.typeCode, record.dateText});
    }
}

// Decides first whether anything differs, then rebuilds the text line by line. Until the rebuilt
// text is moved in, text_, lines_ and the two line counts describe the previous state, and the
// lambdas below depend on that.
bool PortfolioFileText::update(const Portfolio& portfolio) {
    const int funds = fundLines(portfolio);
    const int records = recordLines(portfolio);
    const bool headerSame = started_ && sameBits(portfolio.recordCount, recordCount_) &&
                            sameBits(portfolio.fundCount, fundCount_) && portfolio.fund(AllRecordsFund) == funds_[0];
    const auto fundSame = [&](int f) {
        return started_ && f <= fundLinesSeen_ && portfolio.fund(f) == funds_[static_cast<std::size_t>(f)];
    };
    bool same = headerSame && funds == fundLinesSeen_ && records == recordLinesSeen_;
    for (int f = 1; same && f <= funds; ++f) same = fundSame(f);
    if (same && recordsAsSeen(portfolio, records)) return false;

    // Lines whose data are as seen are copied from the text as it was; the others written.
    const auto outsideAt = [this](int r) {
        const auto found = std::lower_bound(outside_.begin(), outside_.end(), r,
                                            [](const OutsideText& seen, int record) { return seen.record < record; });
        return found != outside_.end() && found->record == r ? &*found : nullptr;
    };
    const auto recordSame = [&](int r) {
        if (!started_ || r > recordLinesSeen_) return false;
        const TransactionRecord& record = portfolio.record(r);
        // Bytes that carry no value, such as unused room in a string, can differ too; that merely
        // has the line written again from the same values.
        if (std::memcmp(memoryOf(record), records_.data() + static_cast<std::size_t>(r - 1) * sizeof(TransactionRecord),
                        sizeof(TransactionRecord)) != 0)
            return false;
        const OutsideText* seen = outsideAt(r);
        return seen == nullptr || (record.typeCode == seen->typeCode && record.dateText == seen->dateText);
    };
    std::string text;
    text.reserve(text_.size() + 128);
    std::vector<Line> lines;
    lines.reserve(static_cast<std::size_t>(1 + funds + records));
    // Line old starts where the one before it ended. A failed line has no characters, so its end
    // equals its start, and its flag is carried over with it.
    const auto keep = [&](std::size_t old) {
        const std::size_t start = old == 0 ? 0 : lines_[old - 1].end;
        text.append(text_, start, lines_[old].end - start);
        lines.push_back({text.size(), lines_[old].failed});
    };
    // A writer per line confines a value that cannot be written to its own line. The end-of-file
    // byte that finish adds is cut off, since the text gets a single one after the last record.
    const auto write = [&](const auto& writeLine) {
        DataFileWriter file;
        writeLine(file);
        std::string line = file.finish();  // the line and the end-of-file byte, or nothing
        if (!line.empty()) text.append(line, 0, line.size() - 1);
        lines.push_back({text.size(), line.empty()});
    };
    if (headerSame) keep(0);
    else write([&](DataFileWriter& file) { writeHeader(file, portfolio); });
    for (int f = 1; f <= funds; ++f) {
        if (fundSame(f)) keep(static_cast<std::size_t>(f));
        else write([&](DataFileWriter& file) { writeFund(file, portfolio.fund(f)); });
    }
    for (int r = 1; r <= records; ++r) {
        if (recordSame(r)) keep(static_cast<std::size_t>(fundLinesSeen_ + r));
        else write([&](DataFileWriter& file) { writeRecord(file, portfolio.record(r)); });
    }
    text += screenkit::EndOfFileByte;
    text_ = std::move(text);
    lines_ = std::move(lines);
    // Kept and rewritten lines both count, because one failed line is enough to make bytes()
    // empty.
    failedLines_ = static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [](const Line& line) { return line.failed; }));
    fundLinesSeen_ = funds;
    recordLinesSeen_ = records;
    see(portfolio, funds, records);
    return true;
}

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
    // The counts go in before the loops, which take their limits from funds() and recordsHeld().
    loaded->recordCount = recordCount;
    loaded->fundCount = fundCount;

    for (int f = 1; f <= loaded->funds(); ++f) {
        const auto line = file.line(2);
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
        // The header's fund count is the upper limit for a record's fund: with 3 funds the limits
        // are 1 and 3.
        if (!takeCount(v[0], 1, fundCount, record.fundNumber) || !takeNumber(v[1], record.pricePerShare) ||
            !takeNumber(v[2], record.shares) || !takeNumber(v[3], record.fees) ||
            !takeNumber(v[4], record.cashDividends) || !takeNumber(v[5], record.bookCost) ||
            !takeText(v[6], record.typeCode) || !isTypeCode(record.typeCode) || !takeText(v[7], record.dateText))
            return false;
    }
    // Content left over after the counted lines refuses the file as well.
    if (!file.atEnd()) return false;
    // As loaded began as a copy, the totals, the record buffer and the current positions come back
    // unchanged along with the new tables.
    portfolio = std::move(*loaded);
    return true;
}

}  // namespace fundbook
