// Time per number of the number text, beside the slow exact reference the tests compare it
// with (the conversion of earlier versions): numberToText, the data files' form and one
// numeric field. The values are amounts, prices, share counts and rates of the sizes the
// programs handle, a different one each time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "number_text_reference.h"
#include "screenkit/text/data_file_text.h"
#include "screenkit/text/pictures.h"

namespace {

namespace reference = number_text_reference;

// Typed figures (cents, four-decimal share counts, whole counts) and computed ones that
// use every digit (a balance times a monthly rate), from 0.01 to a billion.
const std::vector<double>& amounts() {
    static const std::vector<double> values = [] {
        std::mt19937_64 random(42);
        std::uniform_real_distribution<double> decade(-2, 9);
        std::vector<double> v;
        for (int i = 0; i < 4096; ++i) {
            const double x = std::pow(10.0, decade(random)) * (i % 7 == 0 ? -1 : 1);
            switch (i % 4) {
            case 0: v.push_back(std::round(x * 100) / 100); break;
            case 1: v.push_back(std::round(x * 10000) / 10000); break;
            case 2: v.push_back(std::round(x)); break;
            default: v.push_back(x * 0.0712345 / 12); break;
            }
        }
        return v;
    }();
    return values;
}

template <typename Convert>
void eachAmount(benchmark::State& state, Convert convert) {
    const std::vector<double>& values = amounts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert(values[i]));
        i = (i + 1) % values.size();
    }
}

void NumberToTextSingle(benchmark::State& state) {
    eachAmount(state, [](double v) { return screenkit::numberToText(static_cast<float>(v)); });
}
BENCHMARK(NumberToTextSingle);

void NumberToTextSingleReference(benchmark::State& state) {
    eachAmount(state, [](double v) { return reference::numberTextSlowly(static_cast<float>(v), 7, 'E'); });
}
BENCHMARK(NumberToTextSingleReference);

void NumberToTextDouble(benchmark::State& state) {
    eachAmount(state, [](double v) { return screenkit::numberToText(v); });
}
BENCHMARK(NumberToTextDouble);

void NumberToTextDoubleReference(benchmark::State& state) {
    eachAmount(state, [](double v) { return reference::numberTextSlowly(v, 16, 'D'); });
}
BENCHMARK(NumberToTextDoubleReference);

void FileNumber(benchmark::State& state) {
    eachAmount(state, [](double v) { return screenkit::fileNumberText(static_cast<float>(v)); });
}
BENCHMARK(FileNumber);

void FileNumberReference(benchmark::State& state) {
    eachAmount(state, [](double v) { return reference::fileNumberTextSlowly(static_cast<float>(v)); });
}
BENCHMARK(FileNumberReference);

// The whole picture walk for one field, against the reference's field alone.
void PictureField(benchmark::State& state) {
    eachAmount(state, [](double v) { return screenkit::formatPicture("$$#,###,###.##", {v}); });
}
BENCHMARK(PictureField);

void PictureFieldReference(benchmark::State& state) {
    const screenkit::PictureNumberField field{11, 2, true, true, true};
    eachAmount(state, [&](double v) { return reference::formatNumberSlowly(field, v, false); });
}
BENCHMARK(PictureFieldReference);

}  // namespace

BENCHMARK_MAIN();
