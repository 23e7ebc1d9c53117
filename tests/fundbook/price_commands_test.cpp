// The price history on the command line: price, prices (listing and --import), and
// value taking the history's prices, under concurrent price commands too.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_folder.h"
#include "support/strict_csv.h"
#include "support/strict_json.h"

using testing_support::CommandRun;

namespace {

// Alpha with 100 shares, Beta with 20, Gamma with none; today is 2023-01-01.
class PriceHistoryCommands : public history_tests::CommandFolder {
protected:
    // The base class prepares the folder first, since threeFunds writes its portfolio there.
    void SetUp() override {
        CommandFolder::SetUp();
        threeFunds();
    }
};

}  // namespace

// Prices are keyed by date and fund: a second price for the same pair replaces the first, and the
// file stays in date order whatever the order of entry.
TEST_F(PriceHistoryCommands, PriceRecordsAndPricesListsTheLastOnOrBeforeADate) {
    EXPECT_EQ(run({"price", "P", "--fund", "alpha", "--price", "11.5", "--date", "2022-06-30"}).out,
              "./P.PRC: fund 1 \"Alpha\" at 11.5 on 2022-06-30\n");
    // The fund may be given by number and the date as YY MM DD; the history still stores the name
    // and the ISO date.
    run({"price", "P", "--fund", "2", "--price", "55", "--date", "22 12 30"});
    run({"price", "P", "--fund", "Alpha", "--price", "9"});  // today
    run({"price", "P", "--fund", "Alpha", "--price", "12", "--date", "2022-06-30"});  // replaces 11.5
    EXPECT_EQ(readBytes("P.PRC"),
              "date,fund,price\r\n2022-06-30,Alpha,12\r\n2022-12-30,Beta,55\r\n2023-01-01,Alpha,9\r\n");

    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // A listing takes each fund's latest price up to the day. On 2022-12-29 Alpha falls back to
    // its 12 of June, and Beta, first priced a day later, is left out. Before the first price only
    // the header remains.
    const std::vector<Case> cases = {
        {{"prices", "P"}, "fund,price,date\r\nAlpha,9,2023-01-01\r\nBeta,55,2022-12-30\r\n"},
        {{"prices", "P", "--date", "2022-12-29"}, "fund,price,date\r\nAlpha,12,2022-06-30\r\n"},
        {{"prices", "P", "--date", "2022-01-01"}, "fund,price,date\r\n"},
        {{"prices", "P", "--json"},
         "[\n{\"fund\":\"Alpha\",\"price\":9,\"date\":\"2023-01-01\"},\n{\"fund\":\"Beta\",\"price\":55,\"date\":"
         "\"2022-12-30\"}\n]\n"},
    };
    for (const Case& c : cases) {
        const CommandRun r = run(c.args);
        EXPECT_EQ(r.out, c.out) << c.args.back();
        if (c.args.back() == "--json") EXPECT_TRUE(testing_support::parseJsonTable(r.out).ok());
        else EXPECT_TRUE(testing_support::parseStrictCsv(r.out).ok());
    }
    // What prices lists is what --prices reads.
    writeBytes("NOW.CSV", run({"prices", "P"}).out + "Gamma,1\r\n");
    // The history's output goes on to list where its prices came from, which a prices file does
    // not cause, so only the beginning can match.
    const std::string viaFile = run({"value", "P", "--prices", "NOW.CSV"}).out;
    EXPECT_TRUE(run({"value", "P"}).out.starts_with(viaFile)) << viaFile;
}

TEST_F(PriceHistoryCommands, ValueTakesTheHistorysPricesAndSaysTheirDates) {
    run({"price", "P", "--fund", "Alpha", "--price", "9", "--date", "2022-12-31"});
    run({"price", "P", "--fund", "Beta", "--price", "55", "--date", "2022-12-30"});
    const CommandRun text = run({"value", "P"});
    // Alpha's 100 x 9 plus Beta's 20 x 55 is 2,000, the same as the book cost: a loss of 100 and a
    // gain of 100 cancel out.
    EXPECT_NE(text.out.find(" TOTALS:    120.0000      2,000.00               2,000.00"), std::string::npos) << text.out;
    EXPECT_TRUE(text.out.ends_with("Prices from ./P.PRC:\n  fund 1 \"Alpha\": 9 of 2022-12-31\n"
                                   "  fund 2 \"Beta\": 55 of 2022-12-30\n  fund 3 \"Gamma\": none (no shares held)\n"))
        << text.out;
    EXPECT_EQ(run({"value", "P", "--csv"}).out,
              "row,fund,shares,book_cost,price,value,gain,gain_percent,price_date\r\n"
              "fund,Alpha,100.0000,1000.00,9.00,900.00,-100.00,-10.0,2022-12-31\r\n"
              "fund,Beta,20.0000,1000.00,55.00,1100.00,100.00,10.0,2022-12-30\r\n"
              "fund,Gamma,0.0000,0.00,0.00,0.00,0.00,0.0,\r\n"
              "total,,120.0000,2000.00,,2000.00,0.00,0.0,\r\n");
    // Only the chosen fund needs a price: this day works for Beta, though Alpha has none yet and
    // the whole portfolio is refused for the same day below.
    EXPECT_EQ(run({"value", "P", "--fund", "Beta", "--csv", "--date", "2022-12-30"}).out,
              "row,fund,shares,book_cost,price,value,gain,gain_percent,price_date\r\n"
              "fund,Beta,20.0000,1000.00,55.00,1100.00,100.00,10.0,2022-12-30\r\n"
              "total,,20.0000,1000.00,,1100.00,100.00,10.0,\r\n");

    // Status 2 marks a command line that is wrong in itself, such as a bad date or figure; status
    // 1 marks a request that is well formed but cannot be met by the files or funds at hand.
    const std::vector<history_tests::Refusal> refusals = {
        {{"value", "P", "--date", "2022-12-30"}, 1,
         "fundbook: ./P.PRC: no price of fund 1 \"Alpha\" on or before 2022-12-30\n"},
        {{"value", "P", "--date", "2022-13-01"}, 2, "--date \"2022-13-01\" is not a date"},
        {{"value", "P", "--date", "2022-12-30", "--prices", "X.CSV"}, 2, "--date picks prices of the history"},
        {{"value", "-"}, 1, "a portfolio read from standard input has no price history beside it: give --prices"},
        {{"price", "P", "--fund", "Alpha", "--price", "0"}, 2, "--price must be more than 0"},
        {{"price", "P", "--fund", "Alpha", "--price", "1,5"}, 2, "--price"},
        {{"price", "P", "--fund", "Alpha", "--price", "1", "--date", "2069-01-01"}, 2, "is not a date"},
        {{"price", "P", "--fund", "Delta", "--price", "1"}, 1, "no fund numbered or named \"Delta\""},
        {{"price", "NONE", "--fund", "Alpha", "--price", "1"}, 1, "NONE: no such file"},
        {{"price", "-", "--fund", "Alpha", "--price", "1"}, 1, "no price history beside it"},
    };
    // Taken before the refusals, some of which are price commands, to show that none of them
    // touched the history.
    const std::string before = readBytes("P.PRC");
    for (const history_tests::Refusal& r : refusals) EXPECT_EQ(refused(r, readBytes("P.FLD")).out, "");
    EXPECT_EQ(readBytes("P.PRC"), before);
    // A broken history names its line.
    writeBytes("P.PRC", before + "2022-12-31,Alpha,x\r\n");
    EXPECT_EQ(cli({"value", "P"}).err, "fundbook: ./P.PRC: line 4: price \"x\" is not a figure (digits and a point)\n");
}

TEST_F(PriceHistoryCommands, ImportTakesManyPricesOrRefusesARowAndRecordsNothing) {
    run({"price", "P", "--fund", "Alpha", "--price", "9", "--date", "2022-12-31"});
    // Columns are found by their header names, not their position, and each row may name its fund
    // in any case or by number and write its date in either form.
    writeBytes("MANY.CSV", "fund,date,price\r\nbeta,2022-11-30,51\r\nAlpha,22 12 31,9.5\r\n3,2022-12-01,7\r\n");
    // Alpha's row replaces the 9 already held for that day and still counts as one of the three
    // recorded.
    EXPECT_EQ(run({"prices", "P", "--import", "MANY.CSV"}).out, "./P.PRC: 3 prices recorded\n");
    EXPECT_EQ(readBytes("P.PRC"),
              "date,fund,price\r\n2022-11-30,Beta,51\r\n2022-12-01,Gamma,7\r\n2022-12-31,Alpha,9.5\r\n");
    // A dash reads the rows from standard input, which is the second argument of run here. One row
    // also checks the singular wording.
    EXPECT_EQ(run({"prices", "P", "--import", "-"}, "date,fund,price\r\n2022-12-31,Gamma,8\r\n").out,
              "./P.PRC: 1 price recorded\n");

    // Taken after both successful imports, so the refused files below are compared with a history
    // that already has rows.
    const std::string before = readBytes("P.PRC");
    struct Case {
        std::string csv;
        std::string err;
    };
    // The first two files put a good row ahead of the bad one, so an import that wrote row by row
    // would leave a price behind. 2022 is not a leap year, hence the refusal of 29 February.
    const std::vector<Case> cases = {
        {"date,fund,price\r\n2022-12-01,Alpha,1\r\n2022-12-02,Delta,1\r\n",
         "fundbook: BAD.CSV: line 3: \"Delta\" is no fund of P; nothing was recorded\n"},
        {"date,fund,price\r\n2022-12-01,Alpha,1\r\n2022-02-29,Alpha,1\r\n",
         "fundbook: BAD.CSV: line 3: date \"2022-02-29\" is not a date (YYYY-MM-DD or YY MM DD); nothing was recorded\n"},
        {"date,fund,price\r\n2022-12-01,Alpha,\r\n",
         "fundbook: BAD.CSV: line 2: price \"\" is not a figure (digits and a point); nothing was recorded\n"},
        {"fund,price\r\n", "fundbook: BAD.CSV: line 1: the header must name the columns date, fund and price; nothing was recorded\n"},
    };
    for (const Case& c : cases) {
        writeBytes("BAD.CSV", c.csv);
        const CommandRun r = cli({"prices", "P", "--import", "BAD.CSV"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(readBytes("P.PRC"), before);
    }
    // A date belongs to the listing; together with --import it is a usage error, so the status is
    // 2 and not the 1 of a bad file.
    EXPECT_EQ(cli({"prices", "P", "--import", "BAD.CSV", "--date", "2022-01-01"}).status, 2);
}

// Two programs pricing at once: each price lands, or its command fails with a message;
// none is lost silently.
TEST_F(PriceHistoryCommands, ConcurrentPriceCommandsBothLandOrOneFailsLoudly) {
    // Each child records this many days, so the two make 24 attempts on one file.
    constexpr int Each = 12;
    // Pads the day to two digits, because the rows are later searched for as exact text.
    const auto dateOf = [](int day) { return "2022-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day); };
    std::vector<pid_t> children;
    for (int fund = 1; fund <= 2; ++fund) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        // The child has its own copy of the test's memory, so a failed expectation in it would not
        // reach the parent. It writes its outcomes to a file of its own instead.
        if (child == 0) {
            // Each command's status and message, for the test to read.
            std::ofstream results("RESULTS" + std::to_string(fund), std::ios::binary);
            for (int day = 1; day <= Each; ++day) {
                // The price encodes both fund and day, such as 203 for fund 2 on day 3, so no two
                // rows are alike.
                const CommandRun r = cli({"price", "P", "--fund", std::to_string(fund), "--price",
                                          std::to_string(fund * 100 + day), "--date", dateOf(day)});
                results << r.status << " " << (r.err.empty() ? "-" : r.err);
                // An error message brings its own line end, and only the dash needs one added; the
                // parent relies on one line per command.
                if (r.err.empty()) results << "\n";
            }
            // _exit runs no destructors, so the stream must be closed by hand or its buffered
            // results would be lost.
            results.close();
            ::_exit(0);
        }
        children.push_back(child);
    }
    // Both children must have finished before the history and the result files are read.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string history = readBytes("P.PRC");
    int landed = 0;
    for (int fund = 1; fund <= 2; ++fund) {
        std::istringstream results(readBytes("RESULTS" + std::to_string(fund)));
        for (int day = 1; day <= Each; ++day) {
            int status = -1;
            std::string message;
            // Reads the number and leaves the rest of the line to getline. The status starts at
            // -1, so a missing result counts as neither success nor an expected failure.
            results >> status;
            std::getline(results, message);
            const std::string row = dateOf(day) + "," + (fund == 1 ? "Alpha" : "Beta") + "," +
                                    std::to_string(fund * 100 + day) + "\r\n";
            // Either outcome is acceptable, but it must be true: status 0 means the row is in the
            // history, and status 1 means it is absent and the message names the file.
            if (status == 0) {
                ++landed;
                EXPECT_NE(history.find(row), std::string::npos) << "reported recorded but lost: " << row;
            } else {
                EXPECT_EQ(status, 1);
                EXPECT_NE(message.find("P.PRC"), std::string::npos) << message;
                EXPECT_EQ(history.find(row), std::string::npos);
            }
        }
    }
    // Without this, a run in which every command failed with a proper message would pass.
    EXPECT_GT(landed, 0);
}
