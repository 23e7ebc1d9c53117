// How long the number pictures take for one report line (and per number on it), and the
// flash's 2000 writes.
#include <benchmark/benchmark.h>

#include "fundbook/dialect.h"
#include "screenkit/text/pictures.h"
#include "screenkit/screens/program_state.h"
#include "screenkit/screens/prompts.h"
#include "screenkit/terminal/scripted_backend.h"

namespace {

// Time per number: the line's time divided by the numbers on it.
void perNumber(benchmark::State& state, int numbers) {
    state.counters["per_number"] = benchmark::Counter(numbers, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
}

void FundbookReportLine(benchmark::State& state) {
    float shares = 1500.25f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(screenkit::formatPicture(
            "        ###,###.####  #,###,###.## #,###.##  #,###,###.##  #,###,###.##  ###.#",
            {shares, 15000.5f, 10.005f, -18000.75f, 0.0f, 99.95f}));
        shares += 0.25f;
    }
    perNumber(state, 6);
}
BENCHMARK(FundbookReportLine);

void FinplanScheduleLine(benchmark::State& state) {
    double balance = 100000.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(screenkit::formatPicture(
            "    ###          #,###,###.##         ##,###,###.##        #,###,####.##",
            {12.0f, balance / 3.0, balance * 0.0712345, balance}));
        balance += 1.37;
    }
    perNumber(state, 4);
}
BENCHMARK(FinplanScheduleLine);

void NumberToTextDouble(benchmark::State& state) {
    double value = 1.0 / 3.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(screenkit::numberToText(value));
        // Sixteen digits each time, among the sizes of amounts (grown without end, the value
        // would soon be beyond any amount, and then infinite).
        value = value > 1e9 ? 1.0 / 3.0 : value * 1.0001;
    }
}
BENCHMARK(NumberToTextDouble);

void FlashInstructionCarriedOut(benchmark::State& state) {
    screenkit::ScriptedBackend backend;
    screenkit::Console console(backend);
    screenkit::ProgramState program(console, fundbook::fundbookDialect());
    for (auto _ : state) screenkit::flashInstructionCarriedOut(program);
}
BENCHMARK(FlashInstructionCarriedOut);

}  // namespace

BENCHMARK_MAIN();
