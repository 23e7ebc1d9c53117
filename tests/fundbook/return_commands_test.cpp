// returns and gains on the command line: text, CSV and JSON of hand-worked portfolios,
// and the refusals with their exit codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_folder.h"
#include "support/strict_csv.h"
#include "support/strict_json.h"

using testing_support::CommandRun;

namespace {

// The returns cases share the plan below, while the gains case builds its own funds, so a change
// to returnsPlan moves only the expected returns.
class ReturnCommands : public history_tests::CommandFolder {
protected:
    // Alpha: 100 at 10 on 2021-01-01, 100 at 12 on 2022-01-01, priced 9 at the end.
    // Beta: 20 at 50 on 2022-01-01, priced 55 on 2022-12-30. Gamma: a cash dividend only.
    static void returnsPlan() {
        threeFunds();
        // Alpha's price goes from 10 to 12 at this second purchase and then to 9, so its
        // time-weighted growth is 1.2 x 0.75 = 0.9 over two years. The money-weighted rate solves
        // 1000x^2 + 1200x = 1800, so x = 0.8697 or -13.03%: the larger sum went in just before the
        // fall.
        add("Alpha", "B", "22 01 01", {"--price", "12", "--shares", "100"});
        // Money comes out of Gamma though no shares were ever held, which leaves it without either
        // rate. The 5 still counts in the total.
        add("Gamma", "D", "22 03 01", {"--dividends", "5"});
        // A price between two cash flows must not change the time-weighted return: 1.1 x 12/11 is
        // still 1.2.
        run({"price", "P", "--fund", "Alpha", "--price", "11", "--date", "2021-07-01"});
        run({"price", "P", "--fund", "Beta", "--price", "55", "--date", "2022-12-30"});
        // Without --date the price is filed under 2023-01-01, the day a report without --date also
        // runs to.
        run({"price", "P", "--fund", "Alpha", "--price", "9"});
    }
};

}  // namespace

// The figures are those of the computation's hand-worked test: Alpha -13.03% money-weighted
// and sqrt(0.9) - 1 = -5.13% time-weighted; Beta 10% both ways.
TEST_F(ReturnCommands, ReturnsOfEachFundAndInAllThroughTextCsvAndJson) {
    // The total's 1.24% links three stretches: 1.2 for the first year on Alpha alone, 3405/3400 up
    // to Gamma's dividend of 5, and 2900/3400 from there to the end. The product is 1.0250 and its
    // square root 1.0124.
    returnsPlan();
    EXPECT_EQ(run({"returns", "P"}).out,
              "ANNUAL RETURNS TO 2023-01-01\n"
              "FUND\n"
              "  FROM               VALUE   MONEY-W    TIME-W      PRICE  PRICE DATE\n"
              "Alpha\n"
              "  2021-01-01       1800.00   -13.03%    -5.13%     9.0000  2023-01-01\n"
              "Beta\n"
              "  2022-01-01       1100.00    10.00%    10.00%    55.0000  2022-12-30\n"
              "Gamma\n"
              "  2022-03-01          0.00         -         -          -\n"
              "TOTAL\n"
              "  2021-01-01       2900.00    -7.15%     1.24%\n"
              "\"Gamma\": no rate: the cash flows are all of one sign\n"
              "\"Gamma\": no time-weighted return: money was paid out on 2022-03-01 while nothing was held\n");
    // The date given is the one the text report used by default, so the figures must agree. A rate
    // that cannot be worked out is an empty field, and Gamma's two reasons share the problem
    // column, joined by a semicolon.
    const std::string csv = run({"returns", "P", "--csv", "--date", "2023-01-01"}).out;
    ASSERT_TRUE(testing_support::parseStrictCsv(csv).ok());
    EXPECT_EQ(csv,
              "row,fund,from,to,shares,value,money_weighted_percent,time_weighted_percent,price,price_date,"
              "price_from,problem\r\n"
              "fund,Alpha,2021-01-01,2023-01-01,200.0000,1800.00,-13.03,-5.13,9,2023-01-01,history,\r\n"
              "fund,Beta,2022-01-01,2023-01-01,20.0000,1100.00,10.00,10.00,55,2022-12-30,history,\r\n"
              "fund,Gamma,2022-03-01,2023-01-01,0.0000,0.00,,,,,,no rate: the cash flows are all of one "
              "sign; no time-weighted return: money was paid out on 2022-03-01 while nothing was held\r\n"
              "total,,2021-01-01,2023-01-01,220.0000,2900.00,-7.15,1.24,,,,\r\n");
    // The fund is found in any letter case. Column 6 is money_weighted_percent, as in the CSV
    // heading above.
    const auto json = testing_support::parseJsonTable(run({"returns", "P", "--json", "--fund", "beta"}).out);
    ASSERT_TRUE(json.ok()) << json.error;
    ASSERT_EQ(json.rows.size(), 2u);
    EXPECT_EQ(json.rows[0][6], "10.00");
    EXPECT_EQ(json.rows[1][0], "total");
    EXPECT_EQ(json.rows[1][6], "10.00") << "the fund alone is the total";
    // A prices file gives the price at the date; a record's price is the last when newer.
    writeBytes("NOW.CSV", "Alpha,10\r\nBeta,50\r\nGamma,1\r\n");
    // The file's 50 takes the place of the 55 recorded on 2022-12-30 and counts as a price of the
    // end date. 20 shares at 50 are worth the 1000 paid, hence 0% both ways.
    const std::string given = run({"returns", "P", "--prices", "NOW.CSV", "--fund", "Beta"}).out;
    EXPECT_NE(given.find("Beta\n  2022-01-01       1000.00     0.00%     0.00%    50.0000  2023-01-01\n"),
              std::string::npos)
        << given;
    // On 2022-06-30 the price of 55 still lies ahead, so Beta falls back on the 50 of its own
    // purchase, marked "record" instead of "history". Here the fund is picked by number.
    const std::string byRecord = run({"returns", "P", "--date", "2022-06-30", "--fund", "2", "--csv"}).out;
    EXPECT_NE(byRecord.find(",50,2022-01-01,record,"), std::string::npos) << byRecord;
}

TEST_F(ReturnCommands, ReturnsRefusals) {
    returnsPlan();
    // Status 2 is for arguments that are wrong in themselves, such as a day that does not exist or
    // an empty name after a comma. Status 1 is for arguments that read well but do not fit what
    // the files hold.
    const std::vector<history_tests::Refusal> cases = {
        {{"returns", "P", "--date", "2022-02-30"}, 2, "--date \"2022-02-30\" is not a date"},
        {{"returns", "P", "--fund", "Delta"}, 1, "fundbook: P: no fund numbered or named \"Delta\"\n"},
        {{"returns", "P", "--archive", "P"}, 1, "its opening records do not stand for the records of P"},
        {{"returns", "P", "--archive", "A,"}, 2, "--archive \"A,\" names an empty file"},
        {{"returns", "NONE"}, 1, "fundbook: NONE: no such file\n"},
        {{"returns", "P", "--prices", "NONE.CSV"}, 1, "NONE.CSV: no such file"},
    };
    for (const history_tests::Refusal& c : cases) EXPECT_EQ(refused(c).out, "");
    // A date before the first record is no error: the answer is a sentence on standard output.
    EXPECT_EQ(run({"returns", "P", "--date", "2020-01-01"}).out, "No records on or before 2020-01-01.\n");
    // This leaves a fifth record dated 22 02 30 in the file. The report must stop and name it
    // instead of working around it.
    add("Alpha", "B", "22 02 28", "22 02 30", {"--price", "1", "--shares", "1"});
    EXPECT_EQ(cli({"returns", "P"}).err,
              "fundbook: P: record 5 (22 02 30, fund 1 \"Alpha\"): its date \"22 02 30\" is not a date (YY MM DD)\n");
}

// The worked example of the gains computation: a sale at a loss in 2021 with dividends,
// the rest sold at a gain in 2022, no sale in 2020.
TEST_F(ReturnCommands, GainsOfAYearThroughTextCsvAndJson) {
    for (const char* name : {"Alpha", "Beta"}) run({"add-fund", "P", "--name", name});
    // Fees on a purchase are part of its cost: 1000 + 10 here and 600 + 5 for the next make 1615
    // for 150 shares.
    add("Alpha", "B", "20 03 01", {"--price", "10", "--shares", "100", "--fees", "10"});
    add("Alpha", "B", "20 06 01", {"--price", "12", "--shares", "50", "--fees", "5"});
    // Shares received as a dividend join the cost at their worth, 2 x 9.5 = 19. That makes 1634
    // for 152 shares, an average of 10.75.
    add("Alpha", "D", "21 02 01", {"--price", "9.5", "--shares", "2"});
    // Cost is 60 x 10.75 = 645 and proceeds are 540 less the fee of 6, so the loss is 111. 92
    // shares stay on the books at 989.
    add("Alpha", "S", "21 04 01", {"--price", "9", "--shares", "60", "--fees", "6"});
    add("Alpha", "D", "21 05 01", {"--dividends", "25"});
    // A fee on its own raises the cost of what is held, from 989 to 992. The cash dividend before
    // it leaves the cost alone.
    add("Alpha", "F", "21 07 01", {"--fees", "3"});
    add("Beta", "B", "21 02 01", {"--price", "20", "--shares", "10"});
    // Sells exactly what is left, 100 + 50 + 2 - 60 = 92, so the whole remaining cost of 992 is
    // set against 1012 - 4 = 1008.
    add("Alpha", "S", "22 01 10", {"--price", "11", "--shares", "92", "--fees", "4"});
    // Beta only bought in 2021 and so gets no line of its own.
    EXPECT_EQ(run({"gains", "P", "--year", "2021"}).out,
              "REALISED GAINS 2021, AVERAGE COST\n"
              "DATE        FUND                      SHARES    PROCEEDS        COST   GAIN/LOSS\n"
              "2021-04-01  Alpha                    60.0000      534.00      645.00     -111.00\n"
              "\n"
              "FUND                    PROCEEDS        COST   GAIN/LOSS   CASH DIVS  SHARE DIVS\n"
              "Alpha                     534.00      645.00     -111.00       25.00       19.00\n"
              "TOTAL                     534.00      645.00     -111.00       25.00       19.00\n");
    const std::string csv = run({"gains", "P", "--year", "2022", "--csv"}).out;
    ASSERT_TRUE(testing_support::parseStrictCsv(csv).ok());
    EXPECT_EQ(csv,
              "row,date,fund,shares,proceeds,cost,gain,cash_dividends,share_dividends\r\n"
              "sale,2022-01-10,Alpha,92.0000,1008.00,992.00,16.00,,\r\n"
              "fund,,Alpha,,1008.00,992.00,16.00,0.00,0.00\r\n"
              "total,,,,1008.00,992.00,16.00,0.00,0.00\r\n");
    const auto json = testing_support::parseJsonTable(run({"gains", "P", "--year", "2020", "--json"}).out);
    ASSERT_TRUE(json.ok()) << json.error;
    ASSERT_EQ(json.rows.size(), 1u) << "a year without sales or dividends: the total alone";
    // The heading line with its line end is 34 characters long, so the sentence must follow it
    // directly.
    EXPECT_EQ(run({"gains", "P", "--year", "2020"}).out.find("No sales in 2020.\n"), 34u);
    EXPECT_EQ(run({"gains", "P", "--year", "2021", "--fund", "Beta", "--csv"}).out,
              "row,date,fund,shares,proceeds,cost,gain,cash_dividends,share_dividends\r\ntotal,,,,0.00,0.00,0.00,0.00,0.00\r\n");

    const std::vector<history_tests::Refusal> cases = {
        {{"gains", "P"}, 2, "--year YYYY missing"},
        {{"gains", "P", "--year", "21"}, 2, "--year \"21\" is not a year a record can hold (1969 to 2068)"},
        {{"gains", "P", "--year", "2069"}, 2, "not a year"},
        {{"gains", "P", "--year", "2021", "--fund", "Nope"}, 1, "no fund numbered or named \"Nope\""},
    };
    for (const history_tests::Refusal& c : cases) refused(c);
    // Beta holds 10 shares when 11 are sold. The year asked for below is 2022, yet this sale of
    // 2021 must still be refused, since a later cost rests on the records before it.
    add("Beta", "S", "21 03 01", {"--price", "20", "--shares", "11"});
    EXPECT_EQ(cli({"gains", "P", "--year", "2022"}).err,
              "fundbook: P: record 9 (21 03 01, fund 2 \"Beta\") sells more shares than the fund held\n");
}
