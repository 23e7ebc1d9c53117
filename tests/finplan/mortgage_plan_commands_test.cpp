// The mortgage command's frequencies, prepayments and renewals: every form of every
// kind ends at a zero balance and says what it saves; today's options keep today's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "finplan/commands.h"
#include "support/command_run.h"
#include "support/strict_csv.h"

namespace {

using Arguments = std::vector<std::string>;

// Each test here goes through this call, so it judges the command only by its exit status, its
// output and its error text.
testing_support::CommandRun finplanCli(const Arguments& args) {
    return testing_support::runCommand(finplan::finplanCommandLine(), args);
}

// Reads in binary so that line endings are compared as stored. A file that can't be opened comes
// back as an empty string, so the caller has to reject an empty result before it compares.
std::string dataFile(const std::string& name) {
    std::ifstream in(std::string(NESTEGG_TEST_DATA) + "/mortgage/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Takes the first list by value, so the caller's list keeps its own words and can serve as the
// base for several runs.
Arguments joined(Arguments first, const Arguments& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

TEST(MortgagePlanCommands, TodaysOptionsGiveTodaysBytesAndMonthlyChangesNothing) {
    // Written by the build before the frequencies existed.
    const std::pair<Arguments, const char*> cases[] = {
        {{"--principal", "12000", "--rate", "7.25", "--years", "1.5"}, "canadian_18_months.txt"},
        {{"--principal", "12000", "--rate", "7.25", "--years", "1.5", "--american", "--csv"}, "american_18_months.csv"},
        {{"--principal", "250000", "--rate", "4.5", "--years", "2", "--json"}, "canadian_2_years.json"},
    };
    for (const auto& [args, file] : cases) {
        const std::string expected = dataFile(file);
        // Stops at an empty reference, because comparing with it would say nothing about the
        // stored bytes.
        ASSERT_FALSE(expected.empty()) << file;
        const auto today = finplanCli(joined({"mortgage"}, args));
        EXPECT_EQ(today.status, 0) << file;
        EXPECT_EQ(today.out, expected) << file;
        // Naming the monthly frequency has to give the same bytes as leaving the option out, in
        // the text, CSV and JSON forms alike.
        EXPECT_EQ(finplanCli(joined({"mortgage", "--frequency", "monthly"}, args)).out, expected) << file;
    }
}

// The rows of a table of the given kind.
std::vector<std::vector<std::string>> rowsOf(const testing_support::StrictCsv& csv, const std::string& kind) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& record : csv.records)
        if (record.front() == kind) rows.push_back(record);
    return rows;
}

TEST(MortgagePlanCommands, EveryFrequencyInEveryFormEndsAtZeroAndSaysWhatItSaves) {
    const char* frequencies[] = {"monthly", "semi-monthly", "bi-weekly", "weekly", "accelerated-bi-weekly",
                                 "accelerated-weekly"};
    // The last form pairs each term with the rate after it: 5 years, then 3 years at 7, then the
    // remaining 17 of the 25 at 4.25. That makes two renewals.
    const Arguments extras[] = {{},
                                {"--lump-sum", "5000"},
                                {"--lump-sum", "5000", "--lump-month", "3", "--start", "2027-01-15"},
                                {"--increase", "10"},
                                {"--term", "5", "--renew-rate", "7", "--term", "3", "--renew-rate", "4.25"}};
    // Six frequencies, two compounding rules and five forms make 60 combinations. The two plain
    // monthly ones are skipped, which leaves 58, each run as CSV, JSON and text.
    for (const char* frequency : frequencies) {
        for (const bool american : {false, true}) {
            for (const Arguments& extra : extras) {
                // That one is the detailed schedule itself, held to today's bytes above.
                if (std::string(frequency) == "monthly" && extra.empty()) continue;
                Arguments args = {"mortgage", "--principal", "200000", "--rate", "5.5", "--years", "25",
                                  "--frequency", frequency};
                if (american) args.push_back("--american");
                args = joined(args, extra);
                std::string label;
                for (const std::string& word : args) label += word + " ";
                // Puts the whole command line into a failure message, since the same checks run
                // for every combination.
                SCOPED_TRACE(label);

                const auto csvRun = finplanCli(joined(args, {"--csv"}));
                ASSERT_EQ(csvRun.status, 0) << csvRun.err;
                const auto csv = testing_support::parseStrictCsv(csvRun.out);
                ASSERT_TRUE(csv.ok()) << csv.error;
                const auto& header = csv.records.front();
                // Finds a column by its heading, so the checks don't depend on column order. The
                // name must stand in the header: a miss gives the header's size, one past its last
                // column.
                const auto column = [&](const std::string& name) {
                    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
                };
                const auto periods = rowsOf(csv, "period");
                const auto schedule = rowsOf(csv, "schedule");
                ASSERT_EQ(schedule.size(), 1u);
                // The summary's payment count must equal the number of period rows, which ties the
                // two parts of the table together.
                EXPECT_EQ(schedule[0][column("payments")], std::to_string(periods.size()));
                EXPECT_EQ(periods.back()[column("balance")], "0.00");
                EXPECT_EQ(rowsOf(csv, "subtotal").back()[column("balance")], "0.00");
                const bool renewed = std::find(extra.begin(), extra.end(), "--term") != extra.end();
                // Each pair of term and renewal rate gives one renewal row, so the form with two
                // pairs has two and the others have none.
                EXPECT_EQ(rowsOf(csv, "renewal").size(), renewed ? 2u : 0u);
                ASSERT_EQ(rowsOf(csv, "saved").size(), 1u);

                const auto json = finplanCli(joined(args, {"--json"}));
                ASSERT_EQ(json.status, 0);
                std::size_t objects = 0;
                // Counts the JSON rows by their opening text. Stepping one past each match keeps
                // the search from finding the same row again.
                for (std::size_t at = 0; (at = json.out.find("{\"row\":", at)) != std::string::npos; ++at) ++objects;
                // The CSV has one record more than the JSON has rows, because its first record is
                // the header.
                EXPECT_EQ(objects, csv.records.size() - 1);

                const auto text = finplanCli(args);
                ASSERT_EQ(text.status, 0);
                // The leading newline ties the words to the start of a line, so the same words
                // further along a line don't count.
                EXPECT_NE(text.out.find("\nInterest saved "), std::string::npos);
                EXPECT_NE(text.out.find("\nTime saved "), std::string::npos);
            }
        }
    }
}

TEST(MortgagePlanCommands, WhatTheOptionsCannotMeanIsAUsageErrorNamingTheOption) {
    // The limits are tested at their edges: a term of 25 fills the whole 25 years and leaves
    // nothing to renew, and 20 + 6 = 26 runs past them. A term without a rate is reported under
    // the missing option, --renew-rate, and a lump month without a lump sum under --lump-month.
    const std::pair<Arguments, const char*> cases[] = {
        {{"--lump-sum", "-5000"}, "--lump-sum"},
        {{"--increase", "-1"}, "--increase"},
        {{"--frequency", "biweekly"}, "--frequency"},
        {{"--frequency", "Weekly"}, "--frequency"},
        {{"--term", "25", "--renew-rate", "6"}, "--term"},
        {{"--term", "20", "--renew-rate", "6", "--term", "6", "--renew-rate", "7"}, "--term"},
        {{"--term", "5"}, "--renew-rate"},
        {{"--term", "5", "--renew-rate", "0"}, "--renew-rate"},
        {{"--lump-month", "4"}, "--lump-month"},
        {{"--lump-sum", "100", "--lump-month", "13"}, "--lump-month"},
        {{"--start", "2027-02-30"}, "--start"},
        {{"--start", "27 02 01"}, "--start"},
    };
    for (const auto& [extra, option] : cases) {
        const auto run = finplanCli(joined({"mortgage", "--principal", "100000", "--rate", "5", "--years", "25"}, extra));
        // A usage error has status 2, names the option in the error text and writes nothing to the
        // output, so no partial schedule can be taken for a result.
        EXPECT_EQ(run.status, 2) << option;
        EXPECT_NE(run.err.find(option), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
