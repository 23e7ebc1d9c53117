// Time of the returns and the gains over ten years of a 25-fund monthly plan (3,000
// records, more than one file holds), and of an archive of a full portfolio's year.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fundbook/calc/archive.h"
#include "fundbook/calc/gains.h"
#include "fundbook/calc/history.h"
#include "fundbook/calc/returns.h"

namespace {

constexpr int Funds = 25;

fundbook::TransactionRecord purchase(int fund, int year, int month) {
    // Months counted from January 1995 as 1, so December 2004 is 120.
    const int step = (year - 1995) * 12 + month;
    // The integer division adds a whole unit every ten months, and the remainder varies the cents
    // from 0 to 89 by fund and month. Fund 3 in February 1996 has step 14: 10 + 3 + 1 is 14, and
    // 42 % 90 gives 0.42, so 14.42.
    const float price = static_cast<float>(10 + fund + step / 10) + static_cast<float>((step * fund) % 90) / 100.0f;
    char date[16];
    // Year first and two digits wide: March 2004 becomes "04 03 15".
    std::snprintf(date, sizeof date, "%02d %02d 15", year % 100, month);
    return {static_cast<float>(fund), price, 8.1234f, 1.5f, 0, price * 8.1234f + 1.5f, "B", date};
}

fundbook::calc::FundHistory tenYears() {
    fundbook::calc::FundHistory history;
    for (int k = 1; k <= Funds; ++k) history.funds.push_back("Fund " + std::to_string(k));
    int position = 0;
    // Year, then month, then fund, so records come in date order and positions run from 1 to 3,000
    // (10 x 12 x 25).
    for (int year = 1995; year <= 2004; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int k = 1; k <= Funds; ++k) history.records.push_back({purchase(k, year, month), 0, ++position});
    return history;
}

void returnsOfTenYears(benchmark::State& state) {
    const auto history = tenYears();
    const fundbook::calc::PriceHistory prices;
    for (auto _ : state)
        benchmark::DoNotOptimize(fundbook::calc::returnsOf(history, prices, {2004, 12, 31}));
    // Items are records, so the rate reported is records per second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(history.records.size()));
}
BENCHMARK(returnsOfTenYears)->Unit(benchmark::kMillisecond);

void gainsOfTenYears(benchmark::State& state) {
    const auto history = tenYears();
    // 2004 is the last year of the history, so 2,700 of the 3,000 purchases precede it.
    for (auto _ : state) benchmark::DoNotOptimize(fundbook::calc::gainsOf(history, 2004));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(history.records.size()));
}
BENCHMARK(gainsOfTenYears)->Unit(benchmark::kMicrosecond);

void archiveOfAFullPortfolio(benchmark::State& state) {
    auto live = std::make_unique<fundbook::Portfolio>();
    live->fundCount = Funds;
    for (int k = 1; k <= Funds; ++k) live->fund(k) = {"Fund " + std::to_string(k), " " + std::to_string(k)};
    for (int year = 1995; year <= 1997; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int k = 1; k <= Funds && live->recordsHeld() < fundbook::MaxRecords; ++k) {
                // Raised before the write, because the next line uses the count as the new
                // record's index, which starts at 1.
                live->recordCount += 1;
                live->record(live->recordsHeld()) = purchase(k, year, month);
            }
    // The 300 records of 1995 are dated before this day, the later ones after it.
    for (auto _ : state) benchmark::DoNotOptimize(fundbook::calc::archiveBefore(*live, nullptr, {1996, 1, 1}));
}
BENCHMARK(archiveOfAFullPortfolio)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
