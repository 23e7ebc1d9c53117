// Time to load, sort and save a full portfolio: 30 funds and 1,000 records.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fundbook/portfolio_file.h"
#include "fundbook/record_sort.h"
#include "screenkit/disk_file.h"
#include "screenkit/file_dialogs.h"

namespace {

std::unique_ptr<fundbook::Portfolio> fullPortfolio() {
    auto p = std::make_unique<fundbook::Portfolio>();
    p->fundCount = fundbook::MaxFunds;
    p->recordCount = fundbook::MaxRecords;
    for (int f = 1; f <= fundbook::MaxFunds; ++f)
        p->fund(f) = {"Fund number " + std::to_string(100 + f) + ", growth", " " + std::to_string(f)};
    // Dates in a scrambled order, so the sort has real work to do.
    for (int r = 1; r <= fundbook::MaxRecords; ++r) {
        const int k = (r * 7919) % 1000;
        const std::string date = std::to_string(80 + k % 20) + " " + std::to_string(10 + k % 12) + " " +
                                 std::to_string(10 + k % 28);
        p->record(r) = {static_cast<float>(r % 30 + 1), 12.345f + static_cast<float>(r), 100.25f, 9.95f, 0,
                        1234.5678f * static_cast<float>(r), "B", date};
    }
    return p;
}

std::filesystem::path benchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nestegg-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return std::filesystem::temp_directory_path();
    return pattern;
}

void loadFromDisk(benchmark::State& state) {
    const auto folder = benchFolder();
    const auto file = folder / "FULL.FLD";
    screenkit::replaceFile(file, fundbook::savePortfolio(*fullPortfolio()));
    auto target = std::make_unique<fundbook::Portfolio>();
    for (auto _ : state) {
        const auto bytes = screenkit::readWholeFile(file);
        benchmark::DoNotOptimize(fundbook::loadPortfolio(*bytes, *target));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(file)));
    std::filesystem::remove_all(folder);
}
BENCHMARK(loadFromDisk)->Unit(benchmark::kMicrosecond);

// As the load dialog reads: a file no larger than the format holds, then the reader.
void loadFromDiskBounded(benchmark::State& state) {
    const auto folder = benchFolder();
    const auto file = folder / "FULL.FLD";
    screenkit::replaceFile(file, fundbook::savePortfolio(*fullPortfolio()));
    auto target = std::make_unique<fundbook::Portfolio>();
    const std::size_t largest = 1 << 20;
    for (auto _ : state) {
        const auto bytes = screenkit::FileForReading(file).readAll(largest);
        benchmark::DoNotOptimize(fundbook::loadPortfolio(*bytes, *target));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(file)));
    std::filesystem::remove_all(folder);
}
BENCHMARK(loadFromDiskBounded)->Unit(benchmark::kMicrosecond);

void sortScrambled(benchmark::State& state) {
    const auto scrambled = fullPortfolio();
    auto work = std::make_unique<fundbook::Portfolio>();
    for (auto _ : state) {
        state.PauseTiming();
        *work = *scrambled;
        state.ResumeTiming();
        fundbook::sortRecordTable(*work);
    }
}
BENCHMARK(sortScrambled)->Unit(benchmark::kMicrosecond);

void writeText(benchmark::State& state) {
    const auto portfolio = fullPortfolio();
    for (auto _ : state) benchmark::DoNotOptimize(fundbook::savePortfolio(*portfolio));
}
BENCHMARK(writeText)->Unit(benchmark::kMicrosecond);

// The whole save: the text, a temporary file synced to disk and renamed over the old one.
void saveToDisk(benchmark::State& state) {
    const auto folder = benchFolder();
    const auto portfolio = fullPortfolio();
    for (auto _ : state) benchmark::DoNotOptimize(screenkit::replaceFile(folder / "FULL.FLD", fundbook::savePortfolio(*portfolio)));
    std::filesystem::remove_all(folder);
}
BENCHMARK(saveToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
