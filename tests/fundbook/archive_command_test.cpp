// archive on the command line: what it says and refuses, a stop between its two writes,
// and ten years of a monthly plan kept within the file's 1,000 records.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command_folder.h"

using testing_support::CommandRun;

namespace {

class ArchiveCommand : public history_tests::CommandFolder {
protected:
    // Four records fall in 2021 and two in 2022, so a cut at 2022-01-01 splits Alpha's history
    // while all of Beta's goes to the archive. Beta has sold everything it bought by then, which
    // tests a fund with no shares left to carry over.
    static void twoYears() {
        for (const char* name : {"Alpha", "Beta"}) run({"add-fund", "P", "--name", name});
        add("Alpha", "B", "21 01 15", {"--price", "10.01", "--shares", "99.9001", "--fees", "1.95"});
        add("Beta", "B", "21 02 15", {"--price", "20", "--shares", "50"});
        add("Beta", "S", "21 08 15", {"--price", "30", "--shares", "50", "--fees", "9.5"});
        add("Alpha", "D", "21 12 15", {"--dividends", "12.34"});
        add("Alpha", "B", "22 01 15", {"--price", "11.37", "--shares", "10.1234"});
        add("Alpha", "S", "22 06 15", {"--price", "12", "--shares", "20", "--fees", "4"});
    }
    // What archive must leave as it was: the value report, each fund's transactions totals.
    static std::string reports() {
        std::string all = run({"value", "P", "--prices", "PR.CSV", "--csv"}).out;
        for (const char* fund : {"Alpha", "Beta"}) {
            const std::string csv = run({"transactions", "P", "--fund", fund, "--csv"}).out;
            // Only the total line is kept, starting after its line break. The rows above it are
            // bound to change when opening records take the place of the old ones.
            all += csv.substr(csv.find("\r\ntotal,") + 2);
        }
        return all;
    }
};

}  // namespace

TEST_F(ArchiveCommand, MovesTheOlderRecordsAndTheReportsStayAsTheyWere) {
    twoYears();
    writeBytes("PR.CSV", "Alpha,12.5\r\nBeta,31\r\n");
    const std::string before = reports();
    // Returns and gains are kept apart from reports() because they depend on the dates and costs
    // of single purchases. They are expected to match only when the archive is named as well.
    const std::string returns = run({"returns", "P", "--prices", "PR.CSV", "--date", "2022-12-31", "--csv"}).out;
    const std::string gains = run({"gains", "P", "--year", "2022", "--csv"}).out;
    EXPECT_EQ(run({"archive", "P", "--before", "2022-01-01", "--to", "OLD"}).out,
              "./P.FLD: 4 records before 2022-01-01 moved to OLD.FLD; 3 opening records dated 2022-01-01 carry "
              "each fund's shares and book cost\n");
    EXPECT_EQ(reports(), before);
    // Both funds keep their number and name in both files. P now holds Alpha's two records of 2022
    // with one opening record, and two opening records for Beta: the three that the message
    // counts.
    EXPECT_EQ(run({"funds", "OLD"}).out, "FUND  RECORDS  NAME\n   1        2  Alpha\n   2        2  Beta\n");
    EXPECT_EQ(run({"funds", "P"}).out, "FUND  RECORDS  NAME\n   1        3  Alpha\n   2        2  Beta\n");
    EXPECT_EQ(run({"returns", "P", "--prices", "PR.CSV", "--date", "2022-12-31", "--csv", "--archive", "OLD"}).out,
              returns);
    // The archive may be named with or without its extension; the returns call above leaves it
    // off.
    EXPECT_EQ(run({"gains", "P", "--year", "2022", "--csv", "--archive", "OLD.FLD"}).out, gains);
    EXPECT_NE(run({"gains", "P", "--year", "2022", "--csv"}).out, gains) << "the opening records are no history";

    // A stop between the two writes: the archive written, the portfolio not.
    add("Alpha", "B", "22 07 15", {"--price", "12", "--shares", "1"});
    // Taken after the new purchase and before the second archive, these bytes are the portfolio as
    // a stop between the two writes would leave it.
    const std::string unarchived = readBytes("P.FLD");
    run({"archive", "P", "--before", "2022-07-01", "--to", "OLD"});
    const std::string done = readBytes("P.FLD"), old = readBytes("OLD.FLD");
    // Putting the old portfolio back beside the new archive recreates that stop: the moved records
    // are now in both files.
    writeBytes("P.FLD", unarchived);
    // The same command again has to notice that the archive already holds these records and only
    // replace the portfolio. Appending them a second time would double the history.
    EXPECT_EQ(run({"archive", "P", "--before", "2022-07-01", "--to", "OLD"}).out,
              "./OLD.FLD: held the records of ./P.FLD before 2022-07-01 already (an archive stopped before it "
              "replaced ./P.FLD); ./P.FLD finished with 5 opening records dated 2022-07-01\n");
    // Byte for byte, the finished portfolio equals that of an archive that was never interrupted,
    // and the archive file is not touched again.
    EXPECT_EQ(readBytes("P.FLD"), done);
    EXPECT_EQ(readBytes("OLD.FLD"), old);
}

TEST_F(ArchiveCommand, Refusals) {
    twoYears();
    run({"archive", "P", "--before", "2022-01-01", "--to", "OLD"});
    // OTHER starts as an exact copy of the archive and then gains one fee record. It still looks
    // like an archive of P, but the opening records in P no longer add up to it.
    writeBytes("OTHER.FLD", readBytes("OLD.FLD"));
    run({"add", "OTHER", "--fund", "Beta", "--type", "F", "--date", "21 03 01", "--fees", "1"});
    // The cases with 2 are mistakes in the arguments, those with 1 concern the files themselves. P
    // was archived up to 2022-01-01 beforehand, which is why the earlier date 2021-06-01 is
    // refused as already done.
    const std::vector<history_tests::Refusal> cases = {
        {{"archive", "P", "--to", "OLD"}, 2, "--before D missing"},
        {{"archive", "P", "--before", "2022-01-01"}, 2, "--to OLD.FLD missing"},
        {{"archive", "P", "--before", "1/1/22", "--to", "OLD"}, 2, "--before \"1/1/22\" is not a date"},
        {{"archive", "P", "--before", "2022-06-01", "--to", "P"}, 2, "--to names FILE.FLD itself"},
        {{"archive", "NONE", "--before", "2022-06-01", "--to", "OLD"}, 1, "fundbook: NONE.FLD: no such file\n"},
        {{"archive", "P", "--before", "2021-06-01", "--to", "OLD"}, 1,
         "fundbook: ./P.FLD: its records before 2021-06-01 are in ./OLD.FLD already (its opening records are dated "
         "after it)\n"},
        {{"archive", "P", "--before", "2022-12-01", "--to", "OTHER"}, 1,
         "fundbook: ./P.FLD: its opening records do not stand for the records of ./OTHER.FLD: not the archive it "
         "was last archived to (archive to a new file)\n"},
    };
    // Read once before the loop, so every refusal is compared with the same starting bytes and a
    // change made by any of them is caught.
    const std::string live = readBytes("P.FLD"), old = readBytes("OLD.FLD");
    for (const history_tests::Refusal& c : cases) {
        refused(c);
        EXPECT_EQ(readBytes("P.FLD"), live);
        EXPECT_EQ(readBytes("OLD.FLD"), old);
    }
    // The record ends up dated 22 02 30, a day February does not have, so it cannot be placed
    // before or after the cut. It is number 6 because the first archive left five records in P.
    add("Beta", "B", "22 02 28", "22 02 30", {"--price", "1", "--shares", "1"});
    EXPECT_EQ(cli({"archive", "P", "--before", "2022-12-01", "--to", "OLD"}).err,
              "fundbook: ./P.FLD: record 6 (22 02 30, fund 2 \"Beta\"): its date \"22 02 30\" is not a date (YY "
              "MM DD)\n");
}

// Ten years of a 25-fund monthly plan through add, archived a year at a time into an
// archive of each year: the live file never holds more than 1,000 records, and before and
// after each archive value and transactions agree to the cent, returns and gains with
// the archives too.
TEST_F(ArchiveCommand, TenYearsOfAMonthlyPlanForTwentyFiveFunds) {
    // A year adds 25 x 12 = 300 purchases, 6 sales and 13 dividends, 319 records in all. Without
    // archiving, the fourth year would bring the file to 1,276, past the limit.
    constexpr int Funds = 25;
    std::string prices;
    for (int k = 1; k <= Funds; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "Fund %02d", k);
        run({"add-fund", "P", "--name", name});
        prices += std::string(name) + "," + std::to_string(10 + k) + ".25\r\n";
    }
    writeBytes("PR.CSV", prices);
    const auto fundReports = [&](const std::string& archives, int year) {
        std::string all = run({"value", "P", "--prices", "PR.CSV", "--csv"}).out;
        for (int k = 1; k <= Funds; ++k) {
            const std::string csv = run({"transactions", "P", "--fund", std::to_string(k), "--csv"}).out;
            all += csv.substr(csv.find("\r\ntotal,") + 2);
        }
        std::vector<std::string> returns = {"returns", "P", "--prices", "PR.CSV", "--csv", "--date",
                                            std::to_string(year) + "-12-31"};
        std::vector<std::string> gains = {"gains", "P", "--csv", "--year", std::to_string(year)};
        // In the first year no archive exists yet, so the option is left out rather than given an
        // empty list.
        if (!archives.empty()) {
            for (auto* args : {&returns, &gains}) args->insert(args->end(), {"--archive", archives});
        }
        return all + run(returns).out + run(gains).out;
    };
    std::string archives;
    for (int year = 1995; year <= 2004; ++year) {
        for (int month = 1; month <= 12; ++month) {
            char date[16];
            // Years are stored as two digits, so the run crosses from 99 to 00. The cuts around
            // 2000 hold only if 00 sorts after 99.
            std::snprintf(date, sizeof date, "%02d %02d 15", year % 100, month);
            for (int k = 1; k <= Funds; ++k) {
                const int step = (year - 1995) * 12 + month;
                // The step counts months from 1 to 120. The cents stay between 10 and 99, so they
                // always have two digits: fund 7 in month 13 costs 18.11.
                const std::string price = std::to_string(10 + k + step / 10) + "." + std::to_string(10 + (step * k) % 90);
                add(std::to_string(k), "B", date, {"--price", price, "--shares", "8.1234", "--fees", "1.50"});
                // The sale comes after that month's purchase. Even in the first year six purchases
                // give 48.7404 shares by June, enough for the 30.5 sold.
                if (month == 6 && k % 4 == 0) add(std::to_string(k), "S", date, {"--price", price, "--shares", "30.5"});
                if (month == 12 && k % 3 == 0) add(std::to_string(k), "D", date, {"--dividends", "17.35"});
                // The dividends come in two forms, an amount of money in December and shares at a
                // price in September, so both have to survive archiving.
                if (month == 9 && k % 5 == 0) add(std::to_string(k), "D", date, {"--price", price, "--shares", "1.5"});
            }
        }
        const CommandRun funds = run({"funds", "P", "--csv"});
        int records = 0;
        // Adds up the last field of each fund line: the search runs back from the end of the line
        // to its last comma, so commas earlier in the line do not matter.
        for (std::size_t at = funds.out.find("\r\nfund,"); at != std::string::npos; at = funds.out.find("\r\nfund,", at + 1))
            records += std::stoi(funds.out.substr(funds.out.rfind(',', funds.out.find("\r\n", at + 2)) + 1));
        // Counted just before the archive, when the file is at its fullest for the year.
        ASSERT_LE(records, 1000) << year;
        const std::string before = fundReports(archives, year);
        const std::string archive = "A" + std::to_string(year);
        run({"archive", "P", "--before", std::to_string(year + 1) + "-01-01", "--to", archive});
        // The list grows by one name a year, separated by commas. Returns and gains need all of
        // them, since shares sold in a later year may have been bought in any earlier one.
        archives += (archives.empty() ? "" : ",") + archive;
        // The first set of reports used the archives up to last year, this one adds the new
        // archive. Stopping at the first difference names the year in which it arose, before later
        // archives build on it.
        ASSERT_EQ(fundReports(archives, year), before) << year;
    }
}
