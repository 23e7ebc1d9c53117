// Moving older records to an archive: the reports of the portfolio stay as they were, and
// the archive joined to the portfolio gives back the records it had.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "fundbook/calc/archive.h"
#include "fundbook/calc/current_value.h"
#include "fundbook/calc/history.h"
#include "fundbook/calc/transactions.h"
#include "portfolio_builder.h"

using fundbook::AllRecordsFund;
using fundbook::Portfolio;
using fundbook::TransactionRecord;
using fundbook::calc::archiveBefore;
using fundbook::calc::ArchiveRefusal;
using fundbook::calc::historyOf;
using fundbook::calc::joinHistories;

namespace {

// Three years of monthly purchases of three funds, with sales, dividends and fees, at
// prices with cents and shares with four places, in date order.
std::unique_ptr<Portfolio> threeYears() {
    auto p = report_tests::portfolioOf({"Alpha", "Beta", "Gamma", "Delta"}, {});
    std::mt19937 random(7);
    const auto add = [&](int fund, const char* type, const char* date, float price, float shares, float fees,
                         float dividends) {
        p->recordCount += 1;
        float cost = static_cast<float>(static_cast<double>(price) * shares + fees);
        if (type[0] == 'D') cost = -dividends;
        if (type[0] == 'F') cost = fees;
        p->record(p->recordsHeld()) = {static_cast<float>(fund), price, shares, fees, dividends, cost, type, date};
    };
    for (int month = 0; month < 36; ++month) {
        char date[16];
        std::snprintf(date, sizeof date, "%02d %02d %02d", 20 + month / 12, 1 + month % 12, 15);
        for (int fund = 1; fund <= 3; ++fund) {
            const float price = static_cast<float>(1000 + random() % 9000) / 100.0f;
            add(fund, "B", date, price, static_cast<float>(random() % 1000000) / 10000.0f, 1.95f, 0);
            if (month % 7 == fund) add(fund, "S", date, price, -static_cast<float>(random() % 200000) / 10000.0f, 4.5f, 0);
            if (month % 5 == fund) add(fund, "D", date, 0, 0, 0, static_cast<float>(random() % 10000) / 100.0f);
        }
        if (month % 11 == 0) add(2, "F", date, 0, 0, 12.5f, 0);
    }
    // Delta sold out before the first archive date, so its percent is measured against
    // the invested cost of the whole portfolio.
    add(4, "B", "20 02 15", 20, 50, 0, 0);
    add(4, "S", "20 08 15", 30, -50, 9.5f, 0);
    return p;
}

void expectSameReports(const Portfolio& before, const Portfolio& after) {
    const std::vector<float> prices = {12.34f, 56.78f, 90.12f, 31.5f};
    const auto a = fundbook::calc::currentValue(before, prices);
    const auto b = fundbook::calc::currentValue(after, prices);
    ASSERT_FALSE(a.error);
    ASSERT_FALSE(b.error);
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (std::size_t k = 0; k < a.rows.size(); ++k) {
        EXPECT_EQ(a.rows[k].shares, b.rows[k].shares) << k;
        EXPECT_EQ(a.rows[k].bookCost, b.rows[k].bookCost) << k;
        EXPECT_EQ(a.rows[k].value, b.rows[k].value) << k;
        EXPECT_NEAR(a.rows[k].gainPercent, b.rows[k].gainPercent, 0.01) << k;
    }
    EXPECT_EQ(a.total.value, b.total.value);
    EXPECT_EQ(a.total.bookCost, b.total.bookCost);
    EXPECT_EQ(a.total.gainPercent, b.total.gainPercent);
    for (int fund = 1; fund <= before.funds(); ++fund) {
        const auto t = fundbook::calc::fundTransactions(before, fund);
        const auto u = fundbook::calc::fundTransactions(after, fund);
        EXPECT_EQ(t.totals.reportShares, u.totals.reportShares) << fund;
        EXPECT_EQ(t.totals.reportBookCost, u.totals.reportBookCost) << fund;
    }
}

// The records in date order, as the returns and the gains take them.
std::vector<TransactionRecord> recordsOf(const fundbook::calc::FundHistory& h) {
    std::vector<TransactionRecord> records;
    for (const auto& dated : fundbook::calc::inDateOrder(h).records) records.push_back(dated.entry->record);
    return records;
}

// Compared one by one, so that a failure names the first record that differs.
void expectSameRecords(const std::vector<TransactionRecord>& a, const std::vector<TransactionRecord>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t d = 0; d < a.size(); ++d)
        ASSERT_TRUE(a[d] == b[d]) << "record " << d << " of " << a.size() << ", " << a[d].dateText;
}

}  // namespace

TEST(Archive, OpeningRecordsCarryEveryFigureOfTheReportsAndTheArchiveJoinsBack) {
    const auto live = threeYears();
    const auto first = archiveBefore(*live, nullptr, {2021, 1, 1});
    ASSERT_EQ(first.refusal, ArchiveRefusal::None);
    EXPECT_EQ(first.archive->recordsHeld() + live->recordsHeld() - first.moved, live->recordsHeld());
    EXPECT_GE(first.openings, 3);
    EXPECT_EQ(first.live->record(1).dateText, "21 01 01");
    expectSameReports(*live, *first.live);

    // A second year added to the same archive.
    const auto second = archiveBefore(*first.live, first.archive.get(), {2022, 1, 1});
    ASSERT_EQ(second.refusal, ArchiveRefusal::None);
    expectSameReports(*live, *second.live);
    const auto joined = joinHistories({historyOf(*second.archive, 0), historyOf(*second.live, 1)});
    ASSERT_FALSE(joined.unmatched);
    const std::vector<TransactionRecord> original = recordsOf(historyOf(*live));
    expectSameRecords(recordsOf(joined.history), original);

    // The same year in an archive of its own: the chain of archives, oldest first.
    const auto own = archiveBefore(*first.live, nullptr, {2022, 1, 1});
    ASSERT_EQ(own.refusal, ArchiveRefusal::None);
    expectSameReports(*live, *own.live);
    const auto chain =
        joinHistories({historyOf(*first.archive, 0), historyOf(*own.archive, 1), historyOf(*own.live, 2)});
    ASSERT_FALSE(chain.unmatched);
    expectSameRecords(recordsOf(chain.history), original);
    EXPECT_EQ(joinHistories({historyOf(*own.archive, 0), historyOf(*own.live, 1), historyOf(*first.archive, 2)}).unmatched,
              2)
        << "archives out of order";
}

TEST(Archive, AnArchiveStoppedBeforeThePortfolioIsFinishedNotRepeated) {
    const auto live = threeYears();
    const auto first = archiveBefore(*live, nullptr, {2021, 1, 1});
    // The archive was written, the portfolio not: run again on the old portfolio.
    const auto again = archiveBefore(*live, first.archive.get(), {2021, 1, 1});
    ASSERT_EQ(again.refusal, ArchiveRefusal::None);
    EXPECT_TRUE(again.resumed);
    EXPECT_EQ(again.moved, 0);
    EXPECT_EQ(again.archive->recordsHeld(), first.archive->recordsHeld());
    expectSameReports(*live, *again.live);

    // The same when records were added to an archive.
    const auto second = archiveBefore(*first.live, first.archive.get(), {2022, 1, 1});
    const auto resumed = archiveBefore(*first.live, second.archive.get(), {2022, 1, 1});
    ASSERT_EQ(resumed.refusal, ArchiveRefusal::None);
    EXPECT_TRUE(resumed.resumed);
    EXPECT_EQ(resumed.live->recordsHeld(), second.live->recordsHeld());
    expectSameReports(*live, *resumed.live);
}

TEST(Archive, Refusals) {
    const auto live = threeYears();
    const auto first = archiveBefore(*live, nullptr, {2021, 1, 1});
    EXPECT_EQ(archiveBefore(*first.live, first.archive.get(), {2020, 6, 1}).refusal, ArchiveRefusal::AlreadyArchived);
    const auto other = report_tests::portfolioOf({"Alpha"}, {{1, "B", "19 01 01", 1, 1, 0, 0, 1}});
    EXPECT_EQ(archiveBefore(*first.live, other.get(), {2022, 1, 1}).refusal, ArchiveRefusal::NotThisArchive);
    const auto lost = report_tests::portfolioOf({"Omega"}, {{1, "B", "19 01 01", 1, 1, 0, 0, 1}});
    EXPECT_EQ(archiveBefore(*first.live, lost.get(), {2022, 1, 1}).refusal, ArchiveRefusal::ArchiveFundLost);
    live->record(5).dateText = "20 02 30";
    const auto undated = archiveBefore(*live, nullptr, {2021, 1, 1});
    EXPECT_EQ(undated.refusal, ArchiveRefusal::UndatedRecord);
    EXPECT_EQ(undated.undated.position, 5);
    // More than 1,000 records in the archive.
    auto full = report_tests::portfolioOf({"Alpha"}, {});
    for (int d = 1; d <= 1000; ++d) {
        full->recordCount += 1;
        full->record(d) = {1, 1, 1, 0, 0, 1, "B", d <= 995 ? "19 01 01" : "20 06 01"};
    }
    const auto most = archiveBefore(*full, nullptr, {2020, 1, 1});
    ASSERT_EQ(most.refusal, ArchiveRefusal::None);
    EXPECT_EQ(most.archive->recordsHeld(), 995);
    EXPECT_EQ(most.live->recordsHeld(), 6);
    for (int d = 7; d <= 16; ++d) {
        most.live->recordCount += 1;
        most.live->record(d) = {1, 1, 1, 0, 0, 1, "B", "20 07 01"};
    }
    EXPECT_EQ(archiveBefore(*most.live, most.archive.get(), {2021, 1, 1}).refusal, ArchiveRefusal::ArchiveFull);
}
