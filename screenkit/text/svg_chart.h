// Charts as inline SVG, drawn from the figures a report already holds: bars side by side,
// stacked bars and lines, over points along the horizontal axis (funds, years, months).
//
// The value axis always holds 0, with its ticks at round numbers (1, 2 or 5 times a power
// of ten) and negative values below the zero line. The labels along the axis are thinned
// to every second, fifth, ... one where they would run into each other. A chart of one
// point, of no point, or whose values are all 0 still draws its axes and says so, in the
// picture and in its description. The SVG carries a <title> and a <desc>; the page puts
// the table of the same figures beside it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace screenkit {

enum class ChartKind { Bars, StackedBars, Lines };

struct ChartSeries {
    std::string name;            // UTF-8, for the legend
    std::vector<double> values;  // one per point
};

struct Chart {
    ChartKind kind = ChartKind::Bars;
    std::string title;        // UTF-8: what the chart shows, its <title>
    std::string description;  // UTF-8: how it is drawn and from what, its <desc>
    std::vector<std::string> points;  // the labels along the horizontal axis
    std::vector<ChartSeries> series;
    std::string valuePrefix;  // "$" before the value axis's tick labels
    // Points that are names (funds, categories) each keep a label, cut short to its room;
    // points in order (years, months) show every n-th label whole.
    bool categories = false;
    // Points that are months: every 3rd, 6th, 12th, 24th, ... label, so that they fall on a year.
    bool months = false;
    // A value that rounds to 0 at the figures' places is drawn as 0, as the table shows it.
    int places = 2;
};

// The round-number ticks of a value axis holding `low`, `high` and 0, about `ticks` of
// them: from `first` to `last` in steps of `step`. A value beyond an end by less than
// half a hundredth of a step does not add a step.
struct ChartAxis {
    double first = 0;
    double last = 1;
    double step = 1;
};
ChartAxis chartAxis(double low, double high, int ticks = 5);

// The nearest of 1, 2, 5 times a power of ten at or above `span`.
double roundStep(double span);

// The tick's label: the step's places, thousands grouped, `prefix` after any minus sign.
std::string tickLabel(double value, double step, const std::string& prefix);

// Which of `count` labels of up to `widest` characters the axis shows: every `stride`-th,
// so that none runs into the next in `width` units.
// With `months`, every 1st, 2nd, 3rd, 6th, 12th, 24th, 60th, ... instead.
std::size_t labelStride(std::size_t count, std::size_t widest, double width, bool months = false);

// Characters of UTF-8 text, and the text cut to `most` of them, the last an ellipsis.
std::size_t characters(std::string_view utf8);
std::string shortened(std::string_view utf8, std::size_t most);

// A long table on a page shows every n-th of its rows (and its last), n being 1, 2 or 5
// times a power of ten, so that at most `most` rows are shown: the page's size and its
// chart stay the same for a term of a hundred years or of a million.
inline constexpr std::size_t MostRowsShown = 100;
std::size_t rowStride(std::size_t rows, std::size_t most = MostRowsShown);
// Whether row `k` (from 1) of `rows` is shown at that stride.
bool rowShown(std::size_t k, std::size_t rows, std::size_t stride);

// What a chart says of itself when there is little to draw; empty otherwise.
std::string chartNote(const Chart& chart);

// The <svg> element, sized by its viewBox so that a page may scale it to its width.
std::string svgChart(const Chart& chart);

}  // namespace screenkit
