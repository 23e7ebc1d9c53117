// fundbook report: the value report's rows as the value command gives them, on a day when
// one is given, with the portfolio's value by month; the page's figures are those rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fundbook/commands.h"
#include "support/command_run.h"
#include "support/strict_csv.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using testing_support::CommandRun;

namespace {

CommandRun fundbookCli(const std::vector<std::string>& args) {
    return testing_support::runCommand(fundbook::fundbookCommandLine(), args);
}

class ReportCommand : public testing_support::InTempFolder {
protected:
    void SetUp() override {
        InTempFolder::SetUp();
        fs::copy_file(fs::path(NESTEGG_SOURCE_DATADIR) / "samples" / "SAMPLE.FLD", "SAMPLE.FLD");
        writeBytes("PRICES.CSV", "fund,price\nBalanced Income Fund,11.45\nCanadian Equity Fund,28.15\n"
                                 "Global Growth Fund,14.60\nMoney Market Fund,10.00\n");
    }
};

std::string Padding(std::size_t fields) { return std::string(fields, ','); }

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        result.push_back(text.substr(start, end - start));
    return result;
}

}  // namespace

TEST_F(ReportCommand, TheValueRowsThenAMonthRowPerMonthFromTheFirstRecord) {
    const CommandRun value = fundbookCli({"value", "SAMPLE.FLD", "--prices", "PRICES.CSV", "--csv"});
    const CommandRun report = fundbookCli({"report", "SAMPLE.FLD", "--prices", "PRICES.CSV", "--csv"});
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_TRUE(testing_support::parseStrictCsv(report.out).ok());
    const std::vector<std::string> valueRows = lines(value.out);
    const std::vector<std::string> reportRows = lines(report.out);
    ASSERT_GT(reportRows.size(), valueRows.size());
    // The value's columns first, then the price's date (from a history), the month and
    // the columns of returns and gains: 21 in all.
    EXPECT_EQ(reportRows[0], valueRows[0] + ",price_date,month,from,to,money_weighted_percent,time_weighted_percent,"
                                            "price_from,problem,date,proceeds,cost,cash_dividends,share_dividends");
    for (std::size_t k = 1; k < valueRows.size(); ++k) EXPECT_EQ(reportRows[k], valueRows[k] + Padding(13));
    // The sample's first record is of January 2021, its last of 2025.
    EXPECT_EQ(reportRows[valueRows.size()], "month,,,5000.00,,5000.00,,,,2021-01" + Padding(11));
    std::size_t months = 0;
    for (const std::string& row : reportRows) months += row.starts_with("month,") ? 1 : 0;
    EXPECT_EQ(months, 54u);  // 2021-01 to 2025-06
    EXPECT_NE(reportRows[valueRows.size() + months - 1].find(",,,,2025-06,"), std::string::npos);
    // The lines: the value report's printout, then the months.
    const CommandRun text = fundbookCli({"report", "SAMPLE.FLD", "--prices", "PRICES.CSV"});
    const CommandRun valueText = fundbookCli({"value", "SAMPLE.FLD", "--prices", "PRICES.CSV"});
    EXPECT_TRUE(text.out.starts_with(valueText.out));
    EXPECT_NE(text.out.find("\n MONTH          BOOK COST            VALUE\n 2021-01            5000.00          5000.00\n"),
              std::string::npos);
}

TEST_F(ReportCommand, ADayLeavesOutTheRecordsAfterItAndEndsTheMonthsThere) {
    const CommandRun report =
        fundbookCli({"report", "SAMPLE.FLD", "--prices", "PRICES.CSV", "--date", "23 06 30", "--csv"});
    ASSERT_EQ(report.status, 0) << report.err;
    const std::vector<std::string> rows = lines(report.out);
    EXPECT_EQ(rows[5], "total,,1614.3195,18667.54,,24215.02,5547.48,29.7" + Padding(13));
    std::size_t last = 0;
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (rows[k].starts_with("month,")) last = k;
    EXPECT_EQ(rows[last], "month,,,18667.54,,19804.79,,,,2023-06" + Padding(11));
    EXPECT_EQ(fundbookCli({"report", "SAMPLE.FLD", "--prices", "PRICES.CSV", "--date", "2023-06-30", "--csv"}).out,
              report.out);
    // Before the first record there is nothing to report.
    EXPECT_EQ(fundbookCli({"report", "SAMPLE.FLD", "--prices", "PRICES.CSV", "--date", "1990-01-01"}).out,
              "No Records in File.\n");
    const CommandRun page = fundbookCli({"report", "SAMPLE.FLD", "--prices", "PRICES.CSV", "--date", "1990-01-01",
                                         "--html"});
    EXPECT_NE(page.out.find("<title>Portfolio report: SAMPLE.FLD on 1990-01-01</title>"), std::string::npos);
    EXPECT_NE(page.out.find("<p>No Records in File.</p>"), std::string::npos);
}

TEST_F(ReportCommand, UsageAndFailures) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"report", "SAMPLE.FLD", "--prices", "PRICES.CSV", "--date", "23 02 30"},
         2,
         "fundbook report: --date \"23 02 30\" is not a date: \"YY MM DD\" or YYYY-MM-DD, 1969 to 2068; usage: "
         "fundbook report FILE.FLD [--prices PRICES.CSV] [--date D] [--csv | --json]\n"},
        // Without --prices, a fund holding shares needs a price of the history.
        {{"report", "SAMPLE.FLD", "--date", "2025-06-30"},
         1,
         "fundbook: SAMPLE.PRC: no price of fund 1 \"Balanced Income Fund\" on or before 2025-06-30\n"},
        {{"report", "-"},
         1,
         "fundbook: a portfolio read from standard input has no price history beside it: give --prices\n"},
        {{"report", "-", "--prices", "-"},
         2,
         "fundbook report: the portfolio and the prices cannot both be standard input; usage: fundbook report "
         "FILE.FLD [--prices PRICES.CSV] [--date D] [--csv | --json]\n"},
        {{"report", "SAMPLE.FLD", "--prices", "NONE.CSV"}, 1, "fundbook: NONE.CSV: no such file\n"},
    };
    for (const auto& c : cases) {
        const CommandRun r = fundbookCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back();
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    writeBytes("THREE.CSV", "Balanced Income Fund,11.45\nCanadian Equity Fund,28.15\nGlobal Growth Fund,14.60\n");
    EXPECT_EQ(fundbookCli({"report", "SAMPLE.FLD", "--prices", "THREE.CSV"}).err,
              "fundbook: THREE.CSV: no price for fund 4 \"Money Market Fund\"\n");
}
