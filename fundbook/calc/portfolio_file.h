// The portfolio file (".FLD"): its reader and its writer.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fundbook/calc/portfolio.h"
#include "screenkit/text/data_file_text.h"

namespace fundbook {

// Header, 30 fund lines and 1,000 record lines at their longest; a record's type is a
// single letter in quotes and its comma. A larger file is refused unread.
inline constexpr std::size_t LargestPortfolioFile = screenkit::largestFileLine(2, 2) +
                                                    MaxFunds * screenkit::largestFileLine(0, 2) +
                                                    MaxRecords * (screenkit::largestFileLine(6, 1) + 4) + 1;

// The file's bytes for the portfolio: header, one line per fund, one per record,
// CR LF line ends and the end-of-file byte; empty when a value cannot be written.
std::string savePortfolio(const Portfolio& portfolio);

// The file's bytes kept for a portfolio that changes a little at a time, as the copy a
// crash writes needs them before every frame: each line is kept with the data it was
// written from, and an update writes again only the lines whose data changed, after a
// check of the records that costs a comparison of their memory.
class PortfolioFileText {
public:
    // Brings the bytes up to date with `portfolio`; true when any line changed.
    bool update(const Portfolio& portfolio);
    // savePortfolio of the portfolio as of the last update.
    std::string_view bytes() const { return failedLines_ > 0 ? std::string_view() : std::string_view(text_); }

private:
    struct Line {
        std::size_t end = 0;  // in text_, past its CR LF
        bool failed = false;  // a value with no form in the file
    };
    bool recordsAsSeen(const Portfolio& portfolio, int records) const;
    void see(const Portfolio& portfolio, int funds, int records);

    bool started_ = false;
    int fundLinesSeen_ = 0;
    int recordLinesSeen_ = 0;
    float recordCount_ = 0;
    float fundCount_ = 0;
    std::array<FundEntry, MaxFunds + 2> funds_{};  // the header's entry at 0, as the table has it at 31
    // The records' memory as last seen, byte for byte: equal memory is an equal record,
    // but for a text kept outside its object, whose characters are kept beside.
    std::vector<unsigned char> records_;
    struct OutsideText {
        int record;
        std::string typeCode;
        std::string dateText;
    };
    std::vector<OutsideText> outside_;
    std::string text_;
    std::vector<Line> lines_;  // header, funds, records
    int failedLines_ = 0;
};

// A portfolio as last loaded or saved, kept as its file's bytes: only ever replaced
// whole, and each replacement counted, so that a copy compared with it knows when to
// look again.
class StoredPortfolio {
public:
    explicit StoredPortfolio(const Portfolio& portfolio) : bytes_(savePortfolio(portfolio)) {}
    StoredPortfolio& operator=(const Portfolio& portfolio);
    const std::string& bytes() const { return bytes_; }
    unsigned long replacements() const { return replacements_; }

private:
    std::string bytes_;
    unsigned long replacements_ = 0;
};

// Reads a whole file into the portfolio: the counts, the "All Records" entry, the funds
// and the records. Anything outside the format, or data that ends early, leaves the
// portfolio exactly as it was and gives false.
bool loadPortfolio(std::string_view content, Portfolio& portfolio);

}  // namespace fundbook
