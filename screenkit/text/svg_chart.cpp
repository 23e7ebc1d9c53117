/*
 * Turns a Chart, with its point labels and series of values, into one SVG text with bars, stacked
 * bars or lines, axis ticks, labels and a legend. svgChart runs the whole: valueRange finds the
 * extremes, chartAxis rounds them outward to ticks, and a Plot then maps values and point numbers
 * to coordinates for the drawing helpers, which append to the same string. The left margin comes
 * from the widest tick label, so the ticks must be settled before any x position is asked for.
 * Range, notes and drawing all read values through valueAt, so they agree on what counts as 0.
 */
#include "screenkit/text/svg_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "screenkit/text/markup.h"

namespace screenkit {

namespace {

// The drawing's own units; the page scales the whole to its width.
constexpr double Width = 720;
constexpr double Height = 380;
constexpr double Top = 44;  // room for the legend
constexpr double Bottom = 44;
constexpr double Right = 16;
constexpr double FontSize = 12;
// A character of the labels' sans-serif face is at most this wide, digits about 0.6 em.
constexpr double CharWidth = 7.2;
constexpr double LabelGap = 10;

// Series take these in turn, so a fifth series has the first colour again.
constexpr std::array<const char*, 4> Colours = {"#1f5fa8", "#d9822b", "#2e8b57", "#b03a48"};

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Decimals needed to write a step exactly: 0.5 gives 1 and 0.05 gives 2. The 1e-9 keeps a
// logarithm that lands a hair above a whole number from adding a place.
int placesOf(double step) {
    if (step >= 1) return 0;
    return static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

// Below half a unit of the last place shown, a figure reads 0.
double shownValue(const Chart& chart, double value) {
    // With 2 places the limit is 0.005, so 0.004 becomes 0. NaN and infinity become 0 too, which
    // keeps the axis and every coordinate finite.
    if (!std::isfinite(value) || std::abs(value) < 0.5 * std::pow(10.0, -chart.places)) return 0;
    return value;
}

// A series may be shorter than the list of points; its missing values count as 0.
double valueAt(const Chart& chart, const ChartSeries& series, std::size_t point) {
    return point < series.values.size() ? shownValue(chart, series.values[point]) : 0;
}

// Also true when there are no points, so chartNote deals with that case first.
bool allZero(const Chart& chart) {
    for (const ChartSeries& series : chart.series)
        for (std::size_t p = 0; p < chart.points.size(); ++p)
            if (valueAt(chart, series, p) != 0) return false;
    return true;
}

// The lowest and highest values the chart draws, 0 included; stacked bars by their sums.
std::pair<double, double> valueRange(const Chart& chart) {
    double low = 0;
    double high = 0;
    // Stacked values add up by sign: 3, -2 and 4 at one point give -2 below and 7 above. Otherwise
    // only the extremes count.
    for (std::size_t p = 0; p < chart.points.size(); ++p) {
        double below = 0;
        double above = 0;
        for (const ChartSeries& series : chart.series) {
            const double value = valueAt(chart, series, p);
            if (chart.kind == ChartKind::StackedBars) {
                (value < 0 ? below : above) += value;
            } else {
                below = std::min(below, value);
                above = std::max(above, value);
            }
        }
        low = std::min(low, below);
        high = std::max(high, above);
    }
    return {low, high};
}

struct Plot {
    double left = 0;
    double right = Width - Right;
    double top = Top;
    double bottom = Height - Bottom;
    ChartAxis axis;
    std::size_t points = 0;

    // SVG's y grows downward, hence the subtraction: on an axis from 0 to 100, 50 lies at 336 -
    // 0.5 * 292 = 190. The axis must not have zero length, which chartAxis ensures by giving 0 to
    // 1 when there is no range.
    double y(double value) const {
        const double span = axis.last - axis.first;
        return bottom - (value - axis.first) / span * (bottom - top);
    }
    double slot() const { return (right - left) / static_cast<double>(std::max<std::size_t>(points, 1)); }
    // The middle of the point's slot, so the first and last points stand half a slot in from the
    // edges.
    double x(std::size_t point) const { return left + slot() * (static_cast<double>(point) + 0.5); }
};

void text(std::string& svg, double x, double y, const char* anchor, const std::string& content) {
    svg += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" + anchor + "\">" +
           markupText(content) + "</text>\n";
}

void rect(std::string& svg, double x, double y0, double width, double y1, const char* colour) {
    // The two ends come in either order, as a negative bar runs downward from its base, but SVG
    // wants the upper edge and a height that is not negative.
    const double top = std::min(y0, y1);
    const double height = std::max(std::abs(y1 - y0), 0.5);  // a bar of 0 still shows its place
    svg += "<rect x=\"" + number(x) + "\" y=\"" + number(top) + "\" width=\"" + number(width) + "\" height=\"" +
           number(height) + "\" fill=\"" + colour + "\"/>\n";
}

void drawBars(std::string& svg, const Chart& chart, const Plot& plot) {
    const std::size_t count = std::max<std::size_t>(chart.series.size(), 1);
    // The bars of one point fill 80% of its slot, centred. With a slot of 100 and two series side
    // by side, each bar is 40 wide and the first starts 40 left of the centre.
    const double group = plot.slot() * 0.8;
    const double bar = chart.kind == ChartKind::StackedBars ? group : group / static_cast<double>(count);
    for (std::size_t p = 0; p < chart.points.size(); ++p) {
        const double start = plot.x(p) - group / 2;
        double above = 0;
        double below = 0;
        for (std::size_t s = 0; s < chart.series.size(); ++s) {
            const double value = valueAt(chart, chart.series[s], p);
            const char* colour = Colours[s % Colours.size()];
            if (chart.kind == ChartKind::StackedBars) {
                // Positive and negative values stack away from zero separately: 3, -2 and 4 draw 0
                // to 3, 0 to -2 and 3 to 7. This must match the sums in valueRange, or bars would
                // leave the axis.
                double& base = value < 0 ? below : above;
                // A 0 is skipped here because rect's least height would leave a sliver inside the
                // stack.
                if (value != 0) rect(svg, start, plot.y(base), bar, plot.y(base + value), colour);
                base += value;
            } else {
                rect(svg, start + bar * static_cast<double>(s), plot.y(0), bar, plot.y(value), colour);
            }
        }
    }
}

void drawLines(std::string& svg, const Chart& chart, const Plot& plot) {
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
        const char* colour = Colours[s % Colours.size()];
        const auto y = [&](std::size_t p) { return number(plot.y(valueAt(chart, chart.series[s], p))); };
        std::string path;
        for (std::size_t p = 0; p < chart.points.size(); ++p)
            path += (p == 0 ? "M" : " L") + number(plot.x(p)) + " " + y(p);
        if (chart.points.size() > 1)
            svg += "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2.5\"/>\n";
        // A lone point has no line through it: a dot shows where it is.
        if (chart.points.size() <= 12)
            for (std::size_t p = 0; p < chart.points.size(); ++p)
                svg += "<circle cx=\"" + number(plot.x(p)) + "\" cy=\"" + y(p) + "\" r=\"4\" fill=\"" + colour +
                       "\"/>\n";
    }
}

void drawLegend(std::string& svg, const Chart& chart, const Plot& plot) {
    double x = plot.left;
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
        svg += "<rect x=\"" + number(x) + "\" y=\"14\" width=\"14\" height=\"14\" fill=\"" +
               Colours[s % Colours.size()] + "\"/>\n";
        text(svg, x + 20, 26, "start", chart.series[s].name);
        // The next entry starts after the swatch, the estimated name width and a gap: a name of 5
        // characters moves x by 20 + 36 + 24 = 80.
        x += 20 + CharWidth * static_cast<double>(characters(chart.series[s].name)) + 24;
    }
}

}  // namespace

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
std::size_t characters(std::string_view utf8) {
    std::size_t count = 0;
    for (char ch : utf8)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++count;
    return count;
}

// The ellipsis takes one of the places: "January" with most = 4 gives "Jan…". The cut falls only
// before a character's first byte, so none is split. A most of 0 would wrap around in most - 1, so
// callers pass at least 1.
std::string shortened(std::string_view utf8, std::size_t most) {
    if (characters(utf8) <= most) return std::string(utf8);
    std::size_t kept = 0;
    std::size_t end = 0;
    for (; end < utf8.size(); ++end) {
        if ((static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) continue;
        if (kept == most - 1) break;
        ++kept;
    }
    return std::string(utf8.substr(0, end)) + "\u2026";
}

// The smallest 1, 2 or 5 times a power of ten that covers the span: 30 gives 50. The tolerance
// keeps a span that rounding pushed just over 20 from jumping to 50.
double roundStep(double span) {
    if (!(span > 0) || !std::isfinite(span)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(span)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= span * (1 - 1e-12)) return factor * power;
    return 10 * power;
}

// Zero is always on the axis, and ticks is a target rather than an exact count. For 0 to 87 with 5
// ticks, 17.4 rounds to a step of 20 and the axis ends at 100.
ChartAxis chartAxis(double low, double high, int ticks) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (low == high) return {0, 1, roundStep(1.0 / std::max(ticks, 1))};
    const double step = roundStep((high - low) / std::max(ticks, 1));
    // A value past a tick by a hair (a balance a cent below 0) adds no step, which would
    // show nothing but a tick: it is drawn at that tick, a fraction of a unit beyond it.
    constexpr double Hair = 0.005;
    // With a step of 20 the hair is 0.1: a low of -0.05 still starts the axis at 0, while -1
    // starts it at -20.
    return {std::floor(low / step + Hair) * step, std::ceil(high / step - Hair) * step, step};
}

std::string tickLabel(double value, double step, const std::string& prefix) {
    const int places = placesOf(step);
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", places, std::abs(value));
    std::string whole = digits;
    std::string fraction;
    if (const auto point = whole.find('.'); point != std::string::npos) {
        fraction = whole.substr(point);
        whole.erase(point);
    }
    // Commas go in from the right, so earlier positions stay valid: 1234567 becomes 1234,567 and
    // then 1,234,567. The index is signed because it can step below 0.
    for (auto at = static_cast<std::ptrdiff_t>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<std::size_t>(at), ",");
    // The sign is judged on the rounded digits, so a tiny negative never reads "-0", and it stands
    // before the prefix, as in "-$20".
    const bool negative = value < 0 && (whole + fraction).find_first_not_of("0.,") != std::string::npos;
    return (negative ? "-" : "") + prefix + whole + fraction;
}

// The smallest stride in the sequence that gives the widest label room. With 24 labels of 3
// characters over 600 units, a slot is 25 and 31.6 are needed, so every second label is shown. The
// width must be above 0, or the loop would not end.
std::size_t labelStride(std::size_t count, std::size_t widest, double width, bool months) {
    if (count == 0) return 1;
    const double slot = width / static_cast<double>(count);
    const double needed = static_cast<double>(widest) * CharWidth + LabelGap;
    // 1, 2, 5, 10, 20, ...: the labels shown fall on round positions; months on quarters and years.
    const auto next = [months](std::size_t stride) {
        // Months go 1, 2, 3, 6, 12 and then by round numbers of years: 24, 60, 120. The added 1
        // makes each stride larger than the last.
        if (months && stride < 12) return stride == 3 ? std::size_t{6} : stride == 6 ? std::size_t{12} : stride + 1;
        if (months) return 12 * static_cast<std::size_t>(roundStep(static_cast<double>(stride / 12) + 1));
        return static_cast<std::size_t>(roundStep(static_cast<double>(stride) + 1));
    };
    std::size_t stride = 1;
    while (slot * static_cast<double>(stride) < needed) stride = next(stride);
    return stride;
}

std::size_t rowStride(std::size_t rows, std::size_t most) {
    std::size_t stride = 1;
    // Rows shown are rows / stride rounded up: 45 rows with most = 12 try 45, 23 and then 9,
    // giving a stride of 5. The most must be at least 1 when there are rows.
    while ((rows + stride - 1) / stride > most)
        stride = static_cast<std::size_t>(roundStep(static_cast<double>(stride) + 1));
    return stride;
}

// For k from 1 to rows, the last row shows even off the stride: 23 rows by 5 show 5, 10, 15, 20
// and 23, the five that rowStride counts.
bool rowShown(std::size_t k, std::size_t rows, std::size_t stride) { return k % stride == 0 || k == rows; }

std::string chartNote(const Chart& chart) {
    if (chart.points.empty()) return "Nothing to draw: there is no point.";
    std::string note;
    if (chart.points.size() == 1)
        note = chart.kind == ChartKind::Lines ? "One point only: there is no line to draw." : "One point only.";
    if (allZero(chart)) note += std::string(note.empty() ? "" : " ") + "Every value is 0.";
    return note;
}

std::string svgChart(const Chart& chart) {
    const auto [low, high] = valueRange(chart);
    Plot plot;
    plot.axis = chartAxis(low, high);
    plot.points = chart.points.size();

    std::vector<double> ticks;
    const double step = plot.axis.step;
    // Each tick is a whole multiple of the step, so errors do not build up, and the half step of
    // slack keeps the last tick from being lost to rounding.
    for (double k = std::round(plot.axis.first / step); k * step <= plot.axis.last + step / 2; k += 1)
        ticks.push_back(k * step);
    std::size_t widestTick = 0;
    for (double tick : ticks) widestTick = std::max(widestTick, characters(tickLabel(tick, step, chart.valuePrefix)));
    // Labels end 6 units left of the axis, which leaves about 6 more at the drawing's edge.
    plot.left = 12 + CharWidth * static_cast<double>(widestTick);

    const std::string note = chartNote(chart);
    std::string svg = "<svg viewBox=\"0 0 " + number(Width) + " " +
                      number(Height) + "\" role=\"img\" font-family=\"sans-serif\" font-size=\"" + number(FontSize) +
                      "\">\n";
    svg += "<title>" + markupText(chart.title) + "</title>\n";
    svg += "<desc>" + markupText(chart.description + (note.empty() ? "" : " " + note)) + "</desc>\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + number(Width) + "\" height=\"" + number(Height) +
           "\" fill=\"#ffffff\"/>\n";

    for (double tick : ticks) {
        const double y = plot.y(tick);
        svg += "<line x1=\"" + number(plot.left) + "\" y1=\"" + number(y) + "\" x2=\"" + number(plot.right) +
               "\" y2=\"" + number(y) + "\" stroke=\"#d8d8d8\" stroke-width=\"1\"/>\n";
        text(svg, plot.left - 6, y + 4, "end", tickLabel(tick, step, chart.valuePrefix));
    }

    // SVG paints in order, so the bars or lines cover the grid drawn before them.
    if (chart.kind == ChartKind::Lines) drawLines(svg, chart, plot);
    else drawBars(svg, chart, plot);

    // The zero line over the bars: what lies below it is negative.
    svg += "<line x1=\"" + number(plot.left) + "\" y1=\"" + number(plot.y(0)) + "\" x2=\"" + number(plot.right) +
           "\" y2=\"" + number(plot.y(0)) + "\" stroke=\"#333333\" stroke-width=\"1.5\"/>\n";
    svg += "<line x1=\"" + number(plot.left) + "\" y1=\"" + number(plot.top) + "\" x2=\"" + number(plot.left) +
           "\" y2=\"" + number(plot.bottom) + "\" stroke=\"#333333\" stroke-width=\"1\"/>\n";

    const double across = plot.right - plot.left;
    if (chart.categories) {
        // Category names are all shown, cut to their slot: 100 units give 90 / 7.2, so 12
        // characters. The lower bounds keep the cast from a negative value and leave one letter
        // before the ellipsis.
        const auto fits = static_cast<std::size_t>(std::max(plot.slot() - LabelGap, CharWidth) / CharWidth);
        for (std::size_t p = 0; p < chart.points.size(); ++p) {
            const std::string label = shortened(chart.points[p], std::max<std::size_t>(fits, 2));
            text(svg, plot.x(p), plot.bottom + 18, "middle", label);
        }
    } else {
        // Other labels are never cut; some are left out instead, counting from the first point.
        std::size_t widestPoint = 0;
        for (const std::string& label : chart.points) widestPoint = std::max(widestPoint, characters(label));
        const std::size_t stride = labelStride(chart.points.size(), widestPoint, across, chart.months);
        for (std::size_t p = 0; p < chart.points.size(); p += stride)
            text(svg, plot.x(p), plot.bottom + 18, "middle", chart.points[p]);
    }
    drawLegend(svg, chart, plot);
    if (!note.empty()) text(svg, (plot.left + plot.right) / 2, plot.top + 24, "middle", note);
    return svg + "</svg>\n";
}

}  // namespace screenkit
