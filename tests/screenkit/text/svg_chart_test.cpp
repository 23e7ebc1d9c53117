/*
 * Checks the chart code at two levels: the arithmetic behind a picture (steps, axes, label and row
 * strides) through direct calls, and the finished SVG by reading numbers back out of its text. For
 * the second, a chart is built, drawn by svgChart and searched as a string or passed through
 * attributeOf, whose results are matched up by index. Those tests therefore depend on the order in
 * which rectangles and lines are written, so a change of drawing order breaks them even when the
 * picture looks the same.
 */
#include "screenkit/text/svg_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using screenkit::Chart;
using screenkit::ChartKind;

namespace {

// The numbers of every `name="..."` attribute of the elements of one tag, in order.
std::vector<double> attributeOf(const std::string& svg, const std::string& element, const std::string& name) {
    // An element without the attribute adds nothing, so two lists read from one tag line up by
    // index only if its elements carry both attributes.
    std::vector<double> values;
    // The blank after the tag name keeps "line" from also matching a longer name that starts with
    // it.
    for (std::size_t at = svg.find("<" + element + " "); at != std::string::npos;
         at = svg.find("<" + element + " ", at + 1)) {
        const std::size_t end = svg.find('>', at);
        const std::size_t attribute = svg.find(" " + name + "=\"", at);
        // A missing attribute is found in a later element or gives npos, the largest size_t, and
        // both fail this comparison. The 3 skips the blank, the equals sign and the opening quote.
        if (attribute < end) values.push_back(std::stod(svg.substr(attribute + name.size() + 3)));
    }
    return values;
}

// Splits a positive step into a power of ten and a factor: 20000 gives 10000 and 2, 0.05 gives
// 0.01 and 5. The 1e-9 inside floor matters when a logarithm lands a hair below a whole number,
// which would otherwise give a factor of 10.
bool isRoundStep(double step) {
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double factor = step / power;
    return std::abs(factor - 1) < 1e-9 || std::abs(factor - 2) < 1e-9 || std::abs(factor - 5) < 1e-9;
}

// One series in dollars, with points named "1", "2" and so on, so that labels and values are equal
// in number.
Chart barsOf(std::vector<double> values) {
    Chart chart{ChartKind::Bars, "T", "D", {}, {{"S", values}}, "$"};
    for (std::size_t k = 0; k < values.size(); ++k) chart.points.push_back(std::to_string(k + 1));
    return chart;
}

}  // namespace

// The span is rounded up, never to the nearest: 1.01 gives 2 and 2.5 gives 5. A span of zero or
// less has no logarithm to work from and gives 1.
TEST(SvgChart, StepsAreOneTwoOrFiveTimesAPowerOfTen) {
    const struct {
        double span, step;
    } cases[] = {{0.3, 0.5}, {1, 1}, {1.01, 2}, {2.5, 5}, {7, 10}, {12000, 20000}, {0, 1}, {-4, 1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(screenkit::roundStep(c.span), c.step) << c.span;
}

TEST(SvgChart, AxesHoldZeroAndEveryValueOnRoundTicks) {
    const struct {
        double low, high;
    } cases[] = {{0, 1}, {0, 894.49}, {-350, 1200}, {-0.5, -0.01}, {3e6, 7e6}, {0.0001, 0.0003}, {0, 0}, {-1, 1}};
    for (const auto& c : cases) {
        const screenkit::ChartAxis axis = screenkit::chartAxis(c.low, c.high);
        // Zero belongs to the axis even when the data lie wholly on one side: 3e6 to 7e6 must
        // start at or below 0, and -0.5 to -0.01 must end at or above it.
        EXPECT_LE(axis.first, std::min(c.low, 0.0)) << c.low << " " << c.high;
        EXPECT_GE(axis.last, std::max(c.high, 0.0)) << c.low << " " << c.high;
        // Holds for the range 0 to 0 as well; an axis of no length would leave nothing to scale
        // values by.
        EXPECT_LT(axis.first, axis.last);
        EXPECT_TRUE(isRoundStep(axis.step)) << axis.step;
        const double ticks = (axis.last - axis.first) / axis.step;
        EXPECT_NEAR(ticks, std::round(ticks), 1e-6);
        EXPECT_LE(ticks, 10) << c.low << " " << c.high;
        // With the first tick a whole multiple of the step, and a whole number of steps to the
        // last, zero itself falls on a tick.
        EXPECT_NEAR(axis.first / axis.step, std::round(axis.first / axis.step), 1e-6);
    }
}

TEST(SvgChart, AHairPastATickAddsNoStep) {
    // The last balance of a Canadian mortgage is a cent below 0.
    const screenkit::ChartAxis balance = screenkit::chartAxis(-0.01, 99000);
    EXPECT_EQ(balance.first, 0);
    EXPECT_EQ(balance.last, 100000);
    // Steps of 20,000: up to 100 past a tick is a hair.
    EXPECT_EQ(screenkit::chartAxis(-99, 99000).first, 0);
    // The allowance is 0.5% of a step: 150 below zero exceeds 100, so a whole step of 20,000 is
    // added.
    EXPECT_EQ(screenkit::chartAxis(-150, 99000).first, -20000);
    EXPECT_EQ(screenkit::chartAxis(0, 80050).last, 80000);
    EXPECT_EQ(screenkit::chartAxis(0, 80150).last, 100000);
}

// The step, not the value, sets the decimals: 0.02 asks for two places, 5000 for none. The minus
// sign stands before the dollar sign, and a negative zero loses it.
TEST(SvgChart, TickLabelsGroupThousandsAndKeepTheStepsPlaces) {
    EXPECT_EQ(screenkit::tickLabel(-20000, 5000, "$"), "-$20,000");
    EXPECT_EQ(screenkit::tickLabel(1234567, 1e6, ""), "1,234,567");
    EXPECT_EQ(screenkit::tickLabel(0.5, 0.1, "$"), "$0.5");
    EXPECT_EQ(screenkit::tickLabel(-0.0, 0.02, "$"), "$0.00");
    EXPECT_EQ(screenkit::tickLabel(100, 100, "$"), "$100");
}

TEST(SvgChart, LabelsAlongTheAxisLeaveRoomBetweenThem) {
    // A million months by year: 83,334 labels of up to 5 characters on 650 units.
    for (const std::size_t count : {1u, 25u, 100u, 1200u, 83334u}) {
        for (const bool months : {false, true}) {
            const std::size_t stride = screenkit::labelStride(count, 7, 650, months);
            // A character counts as 7.2 units, with 10 units of gap, so seven characters need
            // 60.4. With 1200 points about 0.54 units apart, the stride must be at least 112.
            EXPECT_GE(650.0 / static_cast<double>(count) * static_cast<double>(stride), 7 * 7.2 + 10) << count;
            // Monthly labels a year or more apart must fall on whole years, so for 1200 points the
            // 112 becomes at least 120.
            if (months && stride >= 12) {
                EXPECT_EQ(stride % 12, 0u) << stride;
            }
        }
    }
    // Points 26 units apart leave room for two characters, which need 24.4, so no label is
    // skipped.
    EXPECT_EQ(screenkit::labelStride(25, 2, 650), 1u);

    Chart chart{ChartKind::Lines, "T", "D", {}, {{"S", {}}}, "$"};
    for (int year = 1; year <= 1000; ++year) {
        chart.points.push_back(std::to_string(year));
        chart.series[0].values.push_back(year);
    }
    const std::string svg = screenkit::svgChart(chart);
    std::vector<double> labels;
    const std::vector<double> xs = attributeOf(svg, "text", "x");
    const std::vector<double> ys = attributeOf(svg, "text", "y");
    // SVG's y grows downward, so the largest y is the lowest row of text, the labels under the
    // axis.
    const double axisRow = *std::max_element(ys.begin(), ys.end());
    for (std::size_t k = 0; k < xs.size(); ++k)
        if (ys[k] == axisRow) labels.push_back(xs[k]);
    ASSERT_GT(labels.size(), 3u);
    EXPECT_LT(labels.size(), 40u);
    for (std::size_t k = 1; k < labels.size(); ++k) EXPECT_GE(labels[k] - labels[k - 1], 4 * 7.2 + 10);
}

TEST(SvgChart, NegativeValuesStandBelowTheZeroLine) {
    const std::string svg = screenkit::svgChart(barsOf({500, -250, 0.001}));
    const std::vector<double> lineY = attributeOf(svg, "line", "y1");
    const std::vector<double> lineY2 = attributeOf(svg, "line", "y2");
    // The zero line is drawn after the bars, the last horizontal line but the upright axis.
    const double zero = lineY[lineY.size() - 2];
    // Equal y1 and y2 confirm that the line picked by its place is horizontal before bars are
    // measured against it.
    ASSERT_EQ(lineY[lineY.size() - 2], lineY2[lineY2.size() - 2]);
    const std::vector<double> y = attributeOf(svg, "rect", "y");
    const std::vector<double> height = attributeOf(svg, "rect", "height");
    // The background, the three bars, then the legend's swatch.
    ASSERT_EQ(y.size(), 5u);
    // A rectangle's y is its top edge: a positive bar ends on the zero line with y plus height, a
    // negative one starts there with y.
    EXPECT_NEAR(y[1] + height[1], zero, 0.11);  // 500 above
    EXPECT_NEAR(y[2], zero, 0.11);              // -250 below
    EXPECT_GT(height[1], 1.9 * height[2]);
    EXPECT_LE(height[3], 0.5);                  // 0.001 shows 0.00: a bar of no height
    EXPECT_EQ(svg.find("Every value is 0"), std::string::npos);
    EXPECT_NE(svg.find(">-$"), std::string::npos);  // a tick below 0
}

TEST(SvgChart, StackedBarsPileEachSignOnItsOwnSide) {
    Chart chart{ChartKind::StackedBars, "T", "D", {"1", "2"}, {{"A", {100, 100}}, {"B", {300, -100}}}, ""};
    const std::string svg = screenkit::svgChart(chart);
    const std::vector<double> y = attributeOf(svg, "rect", "y");
    const std::vector<double> height = attributeOf(svg, "rect", "height");
    // The background, two points of two bars each (A then B), then two legend swatches.
    ASSERT_EQ(y.size(), 1u + 4u + 2u);
    EXPECT_NEAR(y[2] + height[2], y[1], 0.11);  // B's 300 on A's 100
    EXPECT_NEAR(height[2], 3 * height[1], 0.3);
    EXPECT_NEAR(y[4], y[3] + height[3], 0.11);  // -100 hangs from the zero line, below A's 100
}

TEST(SvgChart, OnePointAllZerosOrNothingStillDrawAndSaySo) {
    const struct {
        Chart chart;
        const char* says;
    } cases[] = {
        {barsOf({0, 0, 0}), "Every value is 0."},
        {barsOf({-0.004, 0.004}), "Every value is 0."},
        {barsOf({12}), "One point only."},
        {{ChartKind::Lines, "T", "D", {"2024"}, {{"S", {5}}}, "$"}, "One point only: there is no line to draw."},
        {{ChartKind::Lines, "T", "D", {"2024"}, {{"S", {0}}}, "$"}, "no line to draw. Every value is 0."},
        {{ChartKind::Lines, "T", "D", {}, {{"S", {}}}, "$"}, "Nothing to draw"},
    };
    for (const auto& c : cases) {
        const std::string svg = screenkit::svgChart(c.chart);
        EXPECT_NE(screenkit::chartNote(c.chart).find(c.says), std::string::npos) << screenkit::chartNote(c.chart);
        const auto desc = svg.find("<desc>");
        EXPECT_NE(svg.find(c.says, desc), std::string::npos) << c.says;               // in the description
        // Searching from the closing tag keeps the description's own copy from counting as the one
        // in the picture.
        EXPECT_NE(svg.find(c.says, svg.find("</desc>")), std::string::npos) << c.says;  // and in the picture
        // A single point or a range of zero could lead to a division by zero, which would show up
        // as one of these words among the coordinates.
        EXPECT_EQ(svg.find("NaN"), std::string::npos);
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_EQ(svg.find("inf"), std::string::npos);
        EXPECT_NE(svg.find("<line"), std::string::npos);  // the axes stand
    }
    // A lone point of a line is a dot.
    EXPECT_NE(screenkit::svgChart(cases[3].chart).find("<circle"), std::string::npos);
    EXPECT_EQ(screenkit::chartNote(barsOf({1, 2})), "");
}

TEST(SvgChart, TextsAreMarkupAndNamesAreCutAtCharacters) {
    Chart chart = barsOf({1, 2});
    chart.title = "Fish & <Chips>";
    chart.description = "\"quoted\" 'and' more";
    chart.points = {"Caf\xC3\xA9 Fund of the Rather Long Name", "B"};
    chart.categories = true;
    const std::string svg = screenkit::svgChart(chart);
    EXPECT_EQ(svg.find("<title>Fish &amp; &lt;Chips&gt;</title>"), svg.find("<title>"));
    EXPECT_NE(svg.find("&quot;quoted&quot; &#39;and&#39;"), std::string::npos);
    // Not even the usual namespace declaration is present, since that contains a web address.
    EXPECT_EQ(svg.find("http"), std::string::npos);
    // The limit counts characters and includes the ellipsis: four letters and the ellipsis make 5,
    // though they take 8 bytes.
    EXPECT_EQ(screenkit::shortened("Caf\xC3\xA9 Fund", 5), "Caf\xC3\xA9\xE2\x80\xA6");
    EXPECT_EQ(screenkit::shortened("Caf\xC3\xA9", 4), "Caf\xC3\xA9");
    EXPECT_EQ(screenkit::characters("Caf\xC3\xA9\xE2\x80\xA6"), 5u);
}

// Strides follow the same 1, 2, 5 pattern as axis steps: 250 rows need at least 2.5, so 5. No rows
// still give 1, not 0.
TEST(SvgChart, LongTablesShowAtMostAHundredRowsEndingWithTheLast) {
    const struct {
        std::size_t rows, stride;
    } cases[] = {{0, 1}, {1, 1}, {100, 1}, {101, 2}, {250, 5}, {83334, 1000}, {1000000, 10000}};
    for (const auto& c : cases) {
        EXPECT_EQ(screenkit::rowStride(c.rows), c.stride) << c.rows;
        std::size_t shown = 0;
        for (std::size_t k = 1; k <= c.rows; ++k) shown += screenkit::rowShown(k, c.rows, c.stride) ? 1 : 0;
        // The extra row is for the last one, which is shown even off the stride, as row 101 is
        // with a stride of 2.
        EXPECT_LE(shown, screenkit::MostRowsShown + 1) << c.rows;
        if (c.rows > 0) {
            EXPECT_TRUE(screenkit::rowShown(c.rows, c.rows, c.stride));
        }
    }
}
