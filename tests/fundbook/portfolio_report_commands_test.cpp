// fundbook report: the value report's rows as the value command gives them, on a day when
// one is given, with the portfolio's value by month; the page's figures are those rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "command_folder.h"
#include "fundbook/commands.h"
#include "support/command_run.h"
#include "support/strict_csv.h"
#include "support/strict_json.h"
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

// The report beside a price history: its prices when no --prices is given, in the months
// too, and the returns and gains as those commands give them.
namespace {

class ReportWithHistory : public history_tests::CommandFolder {
protected:
    // Alpha: 100 bought at 10 on 2021-01-01, priced 11 on 2021-07-01 and 9 on 2022-12-31.
    // Beta: 20 bought at 50 on 2022-01-01, priced 52 that day too, 10 sold at 60 on
    // 2022-06-01, priced 55 on 2022-12-30. Gamma: nothing.
    void SetUp() override {
        CommandFolder::SetUp();
        threeFunds();
        add("Beta", "S", "22 06 01", {"--price", "60", "--shares", "10"});
        run({"price", "P", "--fund", "Alpha", "--price", "11", "--date", "2021-07-01"});
        run({"price", "P", "--fund", "Beta", "--price", "52", "--date", "2022-01-01"});
        run({"price", "P", "--fund", "Beta", "--price", "55", "--date", "2022-12-30"});
        run({"price", "P", "--fund", "Alpha", "--price", "9", "--date", "2022-12-31"});
    }
};

// The rows of a CSV table as column name to field, each with its row kind.
using CsvRow = std::map<std::string, std::string>;
std::vector<CsvRow> csvRows(const std::string& bytes) {
    const testing_support::StrictCsv csv = testing_support::parseStrictCsv(bytes);
    EXPECT_TRUE(csv.ok()) << csv.error;
    std::vector<CsvRow> rows;
    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        CsvRow row;
        for (std::size_t c = 0; c < csv.records[0].size(); ++c) row[csv.records[0][c]] = csv.records[r][c];
        rows.push_back(row);
    }
    return rows;
}

// The report's rows of `kind`, and another command's rows of `theirs`, agree in every
// column the other command has.
void sameRows(const std::vector<CsvRow>& report, const std::string& kind, const std::vector<CsvRow>& other,
              const std::string& theirs) {
    std::vector<const CsvRow*> ours;
    for (const CsvRow& row : report)
        if (row.at("row") == kind) ours.push_back(&row);
    std::vector<const CsvRow*> wanted;
    for (const CsvRow& row : other)
        if (row.at("row") == theirs) wanted.push_back(&row);
    ASSERT_EQ(ours.size(), wanted.size()) << kind;
    ASSERT_FALSE(ours.empty()) << kind;
    for (std::size_t k = 0; k < ours.size(); ++k)
        for (const auto& [column, field] : *wanted[k])
            if (column != "row") {
                EXPECT_EQ(ours[k]->at(column), field) << kind << " " << k << " " << column;
            }
}

}  // namespace

TEST_F(ReportWithHistory, WithoutPricesTheHistorysOnOrBeforeTheDayAsValueTakesThem) {
    const CommandRun value = run({"value", "P", "--date", "2022-12-31", "--csv"});
    const CommandRun report = run({"report", "P", "--date", "2022-12-31", "--csv"});
    const std::vector<std::string> valueRows = lines(value.out);
    const std::vector<std::string> reportRows = lines(report.out);
    ASSERT_GT(reportRows.size(), valueRows.size());
    // The value's rows, price_date among them, then the report's own columns.
    for (std::size_t k = 1; k < valueRows.size(); ++k) EXPECT_EQ(reportRows[k], valueRows[k] + Padding(12));
    EXPECT_EQ(reportRows[1], "fund,Alpha,100.0000,1000.00,9.00,900.00,-100.00,-10.0,2022-12-31" + Padding(12));

    // The lines: value's, with the dates of its prices, then the months, returns and gains.
    const CommandRun text = run({"report", "P", "--date", "2022-12-31"});
    EXPECT_TRUE(text.out.starts_with(run({"value", "P", "--date", "2022-12-31"}).out)) << text.out;
    EXPECT_NE(text.out.find("Prices from ./P.PRC:\n  fund 1 \"Alpha\": 9 of 2022-12-31\n"), std::string::npos);

    // Without --date, today's prices (2023-01-01): the same figures.
    EXPECT_EQ(lines(run({"report", "P", "--csv"}).out)[1], reportRows[1]);
    // With --prices, the file's.
    writeBytes("NOW.CSV", "Alpha,8\nBeta,50\nGamma,1\n");
    EXPECT_EQ(lines(run({"report", "P", "--prices", "NOW.CSV", "--csv"}).out)[1],
              "fund,Alpha,100.0000,1000.00,8.00,800.00,-200.00,-20.0" + Padding(13));
}

TEST_F(ReportWithHistory, AMonthEndTakesEachFundsLatestPriceOfTheRecordsOrTheHistory) {
    const std::vector<CsvRow> rows = csvRows(run({"report", "P", "--date", "2022-12-31", "--csv"}).out);
    std::map<std::string, std::string> values;
    for (const CsvRow& row : rows)
        if (row.at("row") == "month") values[row.at("month")] = row.at("value");
    ASSERT_EQ(values.size(), 24u);  // 2021-01 to 2022-12
    EXPECT_EQ(values["2021-01"], "1000.00");  // Alpha at its record's 10
    EXPECT_EQ(values["2021-06"], "1000.00");
    EXPECT_EQ(values["2021-07"], "1100.00");  // at the history's 11 of 2021-07-01
    EXPECT_EQ(values["2022-01"], "2140.00");  // Beta on the day of its purchase: the history's 52, not 50
    EXPECT_EQ(values["2022-06"], "1700.00");  // Beta's sale at 60 is later than 52: 1100 + 10 x 60
    EXPECT_EQ(values["2022-12"], "1450.00");  // 100 x 9 + 10 x 55, the value rows' total
    // The months run on to the history's last price when no day is given.
    const std::vector<CsvRow> all = csvRows(run({"report", "P", "--csv"}).out);
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const CsvRow& r) { return r.at("row") == "month"; }), 24);

    const std::string page = run({"report", "P", "--date", "2022-12-31", "--html"}).out;
    EXPECT_NE(page.find("<tr data-row=\"month\"><td data-column=\"month\">2021-07</td><td data-column=\"book_cost\" "
                        "class=\"figure\">$1000.00</td><td data-column=\"value\" class=\"figure\">$1100.00</td>"),
              std::string::npos)
        << page;
}

TEST_F(ReportWithHistory, ReturnsAndGainsAsThoseCommandsGiveThemForTheSameDayAndPrices) {
    const CommandRun report = run({"report", "P", "--date", "2022-12-31", "--csv"});
    const std::vector<CsvRow> rows = csvRows(report.out);
    const std::vector<CsvRow> returns = csvRows(run({"returns", "P", "--date", "2022-12-31", "--csv"}).out);
    const std::vector<CsvRow> gains = csvRows(run({"gains", "P", "--year", "2022", "--csv"}).out);
    sameRows(rows, "return", returns, "fund");
    sameRows(rows, "return_total", returns, "total");
    sameRows(rows, "gain_sale", gains, "sale");
    sameRows(rows, "gain_fund", gains, "fund");
    sameRows(rows, "gains_total", gains, "total");
    // Hand-worked: Alpha 1000 paid, 900 worth 729 days later: 0.9 ^ (365 / 729) - 1;
    // Beta's sale of half its 20 shares costing 1000 gains 600 - 500.
    const std::vector<std::string> lined = lines(report.out);
    EXPECT_NE(std::find(lined.begin(), lined.end(),
                        "return,Alpha,100.0000,,9,900.00,,,2022-12-31,,2021-01-01,2022-12-31,-5.14,-5.14,history" +
                            Padding(6)),
              lined.end());
    EXPECT_EQ(lined.back(), "gains_total,,,,,,100.00,,,,,,,,,,,600.00,500.00,0.00,0.00");

    // With a prices file, as returns takes the same file.
    writeBytes("NOW.CSV", "Alpha,8\nBeta,50\nGamma,1\n");
    sameRows(csvRows(run({"report", "P", "--prices", "NOW.CSV", "--date", "2022-12-31", "--csv"}).out), "return",
             csvRows(run({"returns", "P", "--prices", "NOW.CSV", "--date", "2022-12-31", "--csv"}).out), "fund");

    // The lines are those the two commands print; JSON holds the same table.
    const std::string text = run({"report", "P", "--date", "2022-12-31"}).out;
    EXPECT_NE(text.find("\n\n" + run({"returns", "P", "--date", "2022-12-31"}).out + "\n" +
                        run({"gains", "P", "--year", "2022"}).out),
              std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with(run({"gains", "P", "--year", "2022"}).out));
    const testing_support::JsonTable json =
        testing_support::parseJsonTable(run({"report", "P", "--date", "2022-12-31", "--json"}).out);
    ASSERT_TRUE(json.ok()) << json.error;
    EXPECT_EQ(json.rows.size(), rows.size());
    EXPECT_EQ(json.rows.back(), (std::vector<std::string>{"gains_total", "", "", "", "", "", "100.00", "", "", "", "",
                                                          "", "", "", "", "", "", "600.00", "500.00", "0.00", "0.00"}));

    // On the page, in the CSV's rows and columns.
    const std::string page = run({"report", "P", "--date", "2022-12-31", "--html"}).out;
    EXPECT_NE(page.find("<tr data-row=\"return\"><td data-column=\"fund\">Alpha</td><td data-column=\"from\">2021-01-01"
                        "</td><td data-column=\"value\" class=\"figure\">$900.00</td><td data-column=\""
                        "money_weighted_percent\" class=\"figure\">-5.14%</td>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr data-row=\"gain_sale\"><td data-column=\"date\">2022-06-01</td><td data-column=\"fund\">"
                        "Beta</td>"),
              std::string::npos);
    // The gains are the year's up to the day: none yet on the day before the sale.
    EXPECT_NE(run({"report", "P", "--date", "2022-05-31"}).out.find("REALISED GAINS 2022, AVERAGE COST\nNo sales in 2022.\n"),
              std::string::npos);
}

TEST_F(ReportWithHistory, RefusalsAndTheSectionsThatCannotBeGiven) {
    const std::string usage = "; usage: fundbook report FILE.FLD [--prices PRICES.CSV] [--date D] [--csv | --json]\n";
    const std::vector<history_tests::Refusal> cases = {
        // Alpha's first price of the history is of 2021-07-01.
        {{"report", "P", "--date", "2021-06-30"}, 1,
         "fundbook: ./P.PRC: no price of fund 1 \"Alpha\" on or before 2021-06-30\n"},
        {{"report", "P", "--date", "2021-06-30", "--html"}, 1,
         "fundbook: ./P.PRC: no price of fund 1 \"Alpha\" on or before 2021-06-30\n"},
        {{"report", "P", "--date", "2022-13-01", "--csv"}, 2,
         "fundbook report: --date \"2022-13-01\" is not a date: \"YY MM DD\" or YYYY-MM-DD, 1969 to 2068" + usage},
        {{"report", "-"}, 1,
         "fundbook: a portfolio read from standard input has no price history beside it: give --prices\n"},
    };
    for (const history_tests::Refusal& c : cases) {
        const CommandRun r = refused(c);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }

    // A sale of more than was held, then a record the calendar does not know: the value
    // report stands, and each section says in one line why it has no figures.
    add("Beta", "S", "22 07 01", {"--price", "60", "--shares", "30"});
    const std::vector<std::string> oversold = lines(run({"report", "P", "--date", "2022-12-31", "--csv"}).out);
    EXPECT_EQ(oversold.back(), "gains_total" + Padding(15) +
                                   "\"No gains: record 4 (22 07 01, fund 2 \"\"Beta\"\") sells more shares than the "
                                   "fund held.\"" + Padding(5));
    run({"price", "P", "--fund", "Gamma", "--price", "3", "--date", "2022-12-31"});
    add("Gamma", "B", "22 02 01", "22 02 30", {"--price", "2", "--shares", "5"});
    const std::string said = "record 5 (22 02 30, fund 3 \"Gamma\"): its date \"22 02 30\" is not a date (YY MM DD).";
    const CommandRun text = run({"report", "P"});
    EXPECT_NE(text.out.find("ANNUAL RETURNS TO 2023-01-01\nNo returns: " + said + "\n"), std::string::npos) << text.out;
    EXPECT_TRUE(text.out.ends_with("REALISED GAINS 2023, AVERAGE COST\nNo gains: " + said + "\n"));
    const std::vector<std::string> rows = lines(run({"report", "P", "--csv"}).out);
    EXPECT_EQ(rows[rows.size() - 2], "return_total" + Padding(15) +
                                         "\"No returns: record 5 (22 02 30, fund 3 \"\"Gamma\"\"): its date "
                                         "\"\"22 02 30\"\" is not a date (YY MM DD).\"" + Padding(5));
    const std::string page = run({"report", "P", "--html"}).out;
    EXPECT_NE(page.find("<h2>Annual returns</h2>\n<p>No returns: record 5"), std::string::npos);
}
