// The sample portfolio that ships in data/samples: a file the program itself would
// write, with the book costs the record editor computes, and the figures the
// investing guide quotes from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fundbook/current_value_report.h"
#include "fundbook/holdings.h"
#include "fundbook/portfolio_file.h"
#include "fundbook/transactions_report.h"
#include "screenkit/text/pictures.h"
#include "support/scripted.h"
#include "support/temp_folder.h"

using fundbook::FundbookState;
using testing_support::ScriptedConsole;

namespace {

const std::filesystem::path DataFolder = NESTEGG_SOURCE_DATADIR;
const std::filesystem::path SamplePortfolio = DataFolder / "samples" / "SAMPLE.FLD";

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> documentLines(const char* name) {
    std::vector<std::string> lines;
    std::ifstream in(DataFolder / name, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool documentHasLine(const std::vector<std::string>& lines, const std::string& wanted) {
    for (const auto& line : lines)
        if (testing_support::trimRight(line) == testing_support::trimRight(wanted)) return true;
    return false;
}

struct SampleSession {
    ScriptedConsole t;
    FundbookState state{t.console};
    SampleSession() {
        state.useTextColors();
        state.portfolio.fund(fundbook::AllRecordsFund) = {"All Records", "31"};
    }
    bool load() { return fundbook::loadPortfolio(readBytes(SamplePortfolio), state.portfolio); }
};

}  // namespace

TEST(SamplePortfolio, LoadsAndSavesBackByteForByte) {
    const std::string bytes = readBytes(SamplePortfolio);
    ASSERT_FALSE(bytes.empty()) << SamplePortfolio;
    SampleSession run;
    ASSERT_TRUE(run.load());
    EXPECT_EQ(run.state.portfolio.funds(), 4);
    EXPECT_EQ(run.state.portfolio.recordsHeld(), 43);
    EXPECT_EQ(fundbook::savePortfolio(run.state.portfolio), bytes);
}

TEST(SamplePortfolio, HoldsWhatTheEditorWouldHaveStored) {
    SampleSession run;
    ASSERT_TRUE(run.load());
    const fundbook::Portfolio& p = run.state.portfolio;
    for (int k = 1; k <= p.funds(); ++k) {
        EXPECT_EQ(p.fund(k).numberText, screenkit::numberToText(static_cast<float>(k))) << k;
        if (k > 1) {
            EXPECT_LT(p.fund(k - 1).name, p.fund(k).name) << "funds out of name order at " << k;
        }
    }
    bool sawEachKind[5] = {};  // bought, sold, dividend in shares, dividend in cash, fee
    for (int d = 1; d <= p.recordsHeld(); ++d) {
        const fundbook::TransactionRecord& r = p.record(d);
        EXPECT_GE(r.fundNumber, 1) << d;
        EXPECT_LE(r.fundNumber, p.fundCount) << d;
        if (d > 1) {
            EXPECT_LE(p.record(d - 1).dateText, r.dateText) << "records out of date order at " << d;
        }

        // Type the record again as the editor takes it: a sale's shares as a plain number.
        auto& buffer = run.state.portfolio.recordBuffer;
        buffer = {r.typeCode, r.dateText, r.pricePerShare, r.typeCode == "S" ? -r.shares : r.shares,
                  r.fees,     r.cashDividends, 0};
        fundbook::computeRecordBookCost(run.state);
        EXPECT_TRUE(fundbook::recordEntriesFitType(buffer)) << "record " << d;
        EXPECT_EQ(buffer.shares, r.shares) << d;
        // The file keeps seven digits, as it would after the program saved the record.
        EXPECT_EQ(screenkit::numberToText(buffer.bookCost), screenkit::numberToText(r.bookCost)) << "record " << d;

        const std::string shown = fundbook::typeDisplayName(r);
        const int kind = shown == "Bought" ? 0 : shown == "Sold" ? 1 : shown == "Div Shrs" ? 2 : shown == "Div Cash" ? 3 : 4;
        sawEachKind[kind] = true;
    }
    for (int kind = 0; kind < 5; ++kind) EXPECT_TRUE(sawEachKind[kind]) << "no record of kind " << kind;
}

class SamplePortfolioDialog : public testing_support::InTempFolder {};

TEST_F(SamplePortfolioDialog, LoadsUnderItsNameInAnyLetterCase) {
    std::filesystem::copy_file(SamplePortfolio, folder() / "SAMPLE.FLD");
    SampleSession run;
    run.t.backend.type("sample\r");
    fundbook::loadPortfolioFile(run.state);
    EXPECT_EQ(run.state.currentFileName, "SAMPLE");
    EXPECT_EQ(run.state.portfolio.funds(), 4);
    EXPECT_EQ(run.state.portfolio.recordsHeld(), 43);
}

// The investing guide quotes the current value table and one fund's totals; they must
// be what the reports print for the sample at the guide's prices.
TEST(SamplePortfolio, GuideQuotesTheReportsFigures) {
    const auto guide = documentLines("FORTUNE.TXD");
    ASSERT_FALSE(guide.empty());

    SampleSession value;
    ASSERT_TRUE(value.load());
    value.t.backend.type("Y\r11.45\r28.15\r14.60\r10.00\r\r");  // printout, no header, four prices, pause
    fundbook::showCurrentValue(value.state);
    int checked = 0;
    for (const std::string& line : value.t.backend.printerLines()) {
        const bool figures = line.rfind(" TOTALS:", 0) == 0 || line.find(".") != std::string::npos;
        if (!figures || line.find("---") != std::string::npos || line.find("NAME OF") != std::string::npos) continue;
        EXPECT_TRUE(documentHasLine(guide, line)) << "the guide lacks: " << line;
        ++checked;
    }
    EXPECT_EQ(checked, 5);  // four funds and the totals

    SampleSession fund;
    ASSERT_TRUE(fund.load());
    fund.t.backend.type("Y\r3\r\r");  // printout, no header, Global Growth Fund, no current value
    fundbook::showFundTransactions(fund.state);
    std::vector<std::string> totals;
    for (const std::string& line : fund.t.backend.printerLines())
        if (line.rfind(" TOTALS:", 0) == 0 || line.rfind(" AVERAGE", 0) == 0) totals.push_back(line);
    ASSERT_EQ(totals.size(), 2u);
    for (const auto& line : totals) EXPECT_TRUE(documentHasLine(guide, line)) << "the guide lacks: " << line;

    // The Balanced Income Fund's average cost, quoted in the text on dividends.
    SampleSession balanced;
    ASSERT_TRUE(balanced.load());
    balanced.t.backend.type("Y\r1\r\r");
    fundbook::showFundTransactions(balanced.state);
    std::string average;
    for (const std::string& line : balanced.t.backend.printerLines())
        if (line.rfind(" AVERAGE", 0) == 0) average = line.substr(line.find('$'));
    ASSERT_FALSE(average.empty());
    std::string text;
    for (const auto& line : guide) text += line + " ";
    EXPECT_NE(text.find(average + " a share"), std::string::npos) << average;
}
