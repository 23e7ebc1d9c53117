// Time to load, sort, save and report a full portfolio: 30 funds and 1,000 records.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fundbook/calc/current_value.h"
#include "fundbook/calc/transactions.h"
#include "fundbook/commands.h"
#include "fundbook/fundbook_state.h"
#include "fundbook/rescue_copy.h"
#include "fundbook/calc/portfolio_file.h"
#include "fundbook/calc/record_sort.h"
#include "screenkit/files/disk_file.h"
#include "screenkit/screens/file_dialogs.h"
#include "screenkit/terminal/crash_rescue.h"
#include "screenkit/terminal/scripted_backend.h"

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
        const auto bytes = screenkit::readWholeFile(file, fundbook::LargestPortfolioFile);
        benchmark::DoNotOptimize(fundbook::loadPortfolio(*bytes, *target));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(file)));
    std::filesystem::remove_all(folder);
}
BENCHMARK(loadFromDisk)->Unit(benchmark::kMicrosecond);

// As the load dialog reads: a file no larger than the format holds, then the reader.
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

// The same save where a rename would break a hard link: the old content copied beside and
// synced, then the new one written in place and synced. Beside saveToDisk, its cost.
void saveInPlace(benchmark::State& state) {
    const auto folder = benchFolder();
    const auto portfolio = fullPortfolio();
    screenkit::replaceFile(folder / "FULL.FLD", fundbook::savePortfolio(*portfolio));
    std::filesystem::create_hard_link(folder / "FULL.FLD", folder / "LINKED.FLD");
    for (auto _ : state) benchmark::DoNotOptimize(screenkit::replaceFile(folder / "FULL.FLD", fundbook::savePortfolio(*portfolio)));
    std::filesystem::remove_all(folder);
}
BENCHMARK(saveInPlace)->Unit(benchmark::kMicrosecond);

// The work before each frame the user is shown: the bytes a crash's rescue copy would
// hold (none while the portfolio is as last loaded or saved), kept ready; here a full
// portfolio loaded and then changed.
void keepCrashCopyReady(benchmark::State& state) {
    screenkit::ScriptedBackend backend;
    screenkit::Console console(backend);
    auto program = std::make_unique<fundbook::FundbookState>(console);
    program->portfolio = *fullPortfolio();
    program->storedPortfolio = program->portfolio;
    program->portfolio.fund(1).name = "Changed";
    const auto folder = benchFolder();
    screenkit::CrashRescue crash("fundbook", "the portfolio", ".FLD", {folder});
    fundbook::UnsavedBytesKept unsaved(*program);
    // Argument 0: nothing changed between two looks; 1: one record changed each time.
    const bool changing = state.range(0) != 0;
    float price = 1;
    for (auto _ : state) {
        if (changing) program->portfolio.record(500).pricePerShare = price++;
        if (const auto bytes = unsaved.changed()) crash.update(*bytes);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(keepCrashCopyReady)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Both reports' computations over every record.
void computeReports(benchmark::State& state) {
    const auto portfolio = fullPortfolio();
    const std::vector<float> prices(fundbook::MaxFunds, 15.5f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fundbook::calc::fundTransactions(*portfolio, fundbook::AllRecordsFund));
        benchmark::DoNotOptimize(fundbook::calc::currentValue(*portfolio, prices));
    }
}
BENCHMARK(computeReports)->Unit(benchmark::kMicrosecond);

// A whole command as a script runs it, but for starting the process: the file read,
// the report computed and its output made.
void runCommand(benchmark::State& state, std::vector<std::string> arguments) {
    const auto folder = benchFolder();
    arguments[1] = (folder / arguments[1]).string();
    screenkit::replaceFile(folder / "FULL.FLD", fundbook::savePortfolio(*fullPortfolio()));
    std::string prices = "fund,price\n";
    for (int f = 1; f <= fundbook::MaxFunds; ++f) prices += "\"Fund number " + std::to_string(100 + f) + ", growth\",15.5\n";
    screenkit::replaceFile(folder / "PRICES.CSV", prices);
    if (arguments.size() > 3) arguments[3] = (folder / arguments[3]).string();
    const auto program = fundbook::fundbookCommandLine();
    std::string out;
    std::string err;
    for (auto _ : state) benchmark::DoNotOptimize(screenkit::runCommandLine(program, arguments, out, err));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
    std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(runCommand, transactions_text, {"transactions", "FULL.FLD"})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runCommand, transactions_csv, {"transactions", "FULL.FLD", "--csv"})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runCommand, value_csv, {"value", "FULL.FLD", "--prices", "PRICES.CSV", "--csv"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runCommand, export, {"export", "FULL.FLD"})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runCommand, export_json, {"export", "FULL.FLD", "--json"})->Unit(benchmark::kMicrosecond);

// The import's reading of a whole portfolio's export, without the file written.
void importExport(benchmark::State& state) {
    const std::string csv = fundbook::exportedPortfolio(*fullPortfolio(), screenkit::TableForm::Csv);
    for (auto _ : state) benchmark::DoNotOptimize(fundbook::importedPortfolio(csv, "FULL.CSV"));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(csv.size()));
}
BENCHMARK(importExport)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
