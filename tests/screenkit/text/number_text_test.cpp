// The fast number text against the slow exact reference: numberToText's form, the data
// files' form and every numeric field shape of the pictures, for the boundaries where
// rounding turns (halves at the rounding digit, next to powers of ten, the widest value
// a field shows, the smallest it rounds up) and for random singles and doubles.
// NESTEGG_NUMBER_TEXT_VALUES sets how many random values of each kind (millions for a
// thorough run); NESTEGG_NUMBER_TEXT_SEED picks other random values.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "number_text_reference.h"
#include "screenkit/text/number_text.h"
#include "screenkit/text/pictures.h"

namespace {

using screenkit::PictureNumberField;
namespace reference = number_text_reference;

struct Shape {
    const char* picture;
    PictureNumberField field;
};

// Every numeric field shape of both programs' pictures, and the edges of the picture language.
const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = {
        {"##", {2, 0, false, false, false}},
        {"###", {3, 0, false, false, false}},
        {"####", {4, 0, false, false, false}},
        {"###.#", {3, 1, true, false, false}},
        {"####.#", {4, 1, true, false, false}},
        {"##.##", {2, 2, true, false, false}},
        {"#,###.##", {5, 2, true, true, false}},
        {"###,###.##", {7, 2, true, true, false}},
        {"#,###,###.##", {9, 2, true, true, false}},
        {"##,###,###.##", {10, 2, true, true, false}},
        {"#,###,####.##", {10, 2, true, true, false}},
        {"#,###.####", {5, 4, true, true, false}},
        {"###,###.####", {7, 4, true, true, false}},
        {"##,####.####", {7, 4, true, true, false}},
        {"$$#,###.##", {7, 2, true, true, true}},
        {"$$###,###.##", {9, 2, true, true, true}},
        {"$$#,###,##.##", {10, 2, true, true, true}},
        {"$$#,###,###.##", {11, 2, true, true, true}},
        {"$$##,###,###.##", {12, 2, true, true, true}},
        {"$$##,###.####", {8, 4, true, true, true}},
        {".##", {0, 2, true, false, false}},
        {"#", {1, 0, false, false, false}},
        {"###.", {3, 0, true, false, false}},
        {"#.##########", {1, 10, true, false, false}},
        {"##################.##", {18, 2, true, false, false}},
        {"$$##,###,###,###,###,###.##", {24, 2, true, true, true}},
        {"#.####################", {1, 20, true, false, false}},
    };
    return all;
}

struct Mismatches {
    long count = 0;
    long compared = 0;
    std::string examples;

    // `what` names the case; it is called only for a mismatch.
    template <typename What>
    void check(const std::string& fast, const std::string& slow, What what) {
        ++compared;
        if (fast == slow) return;
        if (++count <= 12) examples += what() + ": \"" + fast + "\", the reference \"" + slow + "\"\n";
    }
};

std::string describe(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "double %.17g (0x%016llx)", value,
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    return text;
}

std::string describe(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "single %.9g (0x%08x)", static_cast<double>(value),
                  static_cast<unsigned>(std::bit_cast<std::uint32_t>(value)));
    return text;
}

void compareNumberText(Mismatches& m, double value) {
    std::string fast;
    screenkit::appendNumberText(fast, value);
    m.check(fast, reference::numberTextSlowly(value, 16, 'D'), [&] { return describe(value); });
}

void compareNumberText(Mismatches& m, float value) {
    std::string fast;
    screenkit::appendNumberText(fast, value);
    m.check(fast, reference::numberTextSlowly(static_cast<double>(value), 7, 'E'), [&] { return describe(value); });
    std::string file;
    screenkit::appendFileNumber(file, value);
    m.check(file, reference::fileNumberTextSlowly(value), [&] { return "file " + describe(value); });
}

void compareField(Mismatches& m, const Shape& shape, double value, bool single) {
    std::string fast;
    screenkit::appendPictureNumber(fast, shape.field, value, single);
    m.check(fast, reference::formatNumberSlowly(shape.field, value, single), [&] {
        return std::string(shape.picture) + " " + describe(value) + (single ? " from a single" : "");
    });
}

void compareField(Mismatches& m, const Shape& shape, float value) {
    compareField(m, shape, static_cast<double>(value), true);
}

// A value and its neighbours up to `steps` steps away in its own precision.
template <typename Real>
void withNeighbours(std::vector<Real>& into, Real value, int steps) {
    Real up = value;
    Real down = value;
    into.push_back(value);
    for (int i = 0; i < steps; ++i) {
        up = std::nextafter(up, std::numeric_limits<Real>::infinity());
        down = std::nextafter(down, -std::numeric_limits<Real>::infinity());
        into.push_back(up);
        into.push_back(down);
    }
}

// The value and its neighbours a few steps away, as doubles and as singles, of both signs.
struct Values {
    std::vector<double> doubles;
    std::vector<float> singles;

    void around(double centre, int steps = 2) {
        for (const double d : {centre, -centre}) {
            withNeighbours(doubles, d, steps);
            withNeighbours(singles, static_cast<float>(d), steps);
        }
    }
};

// The limits of both precisions, zeros and denormals.
Values limits() {
    Values v;
    for (const double d : {0.0, DBL_TRUE_MIN, 2 * DBL_TRUE_MIN, DBL_MIN - DBL_TRUE_MIN, DBL_MIN, DBL_MAX,
                           static_cast<double>(FLT_TRUE_MIN), static_cast<double>(FLT_MIN), static_cast<double>(FLT_MAX),
                           0x1p24, 0x1p53, 0x1p64, 0x1p128, 1e-39, 1e-40, 1e38, 3.4028235677973366e38})
        v.around(d, 4);
    for (const float f : {0.0f, FLT_TRUE_MIN, 2 * FLT_TRUE_MIN, FLT_MIN - FLT_TRUE_MIN, FLT_MIN, FLT_MAX}) {
        v.singles.push_back(f);
        v.singles.push_back(-f);
    }
    return v;
}

// Next to the powers of ten, and next to the halfway points where the significant digits
// round up to the next power: 9999999.5 x 10^k for singles, 9999999999999999.5 x 10^k for
// doubles.
Values powersOfTen(int lowest, int highest) {
    Values v;
    for (int k = lowest; k <= highest; ++k) {
        v.around(std::pow(10.0, k));
        v.around(9.9999995 * std::pow(10.0, k));
        v.around(9.9999999999999995 * std::pow(10.0, k));
    }
    return v;
}

// Values whose exact binary value ends in 5 one digit after the last significant digit:
// odd multiples of a power of two, whose exact expansion has as many digits as a x 5^b.
Values exactHalves(std::mt19937_64& random, long count) {
    Values v;
    for (long i = 0; i < count; ++i) {
        const int b = static_cast<int>(random() % 40);
        const bool single = i % 2 == 0;
        const int digits = single ? 8 : 17;
        // a x 5^b must have `digits` digits, and a must fit the precision's significand.
        const long double low = std::max(std::pow(10.0L, digits - 1) / std::pow(5.0L, b), 1.0L);
        const long double high = std::min(std::pow(10.0L, digits) / std::pow(5.0L, b), std::ldexp(1.0L, single ? 24 : 53));
        if (high - low < 2) continue;
        const long double fraction = std::ldexp(static_cast<long double>(random() >> 11), -53);
        const auto a = static_cast<std::uint64_t>(low + (high - low - 1) * fraction) | 1;
        const double value = std::ldexp(static_cast<double>(a), -b);
        if (single) v.singles.push_back(static_cast<float>(value));
        else v.doubles.push_back(value);
    }
    return v;
}

// For a field: the widest integer parts it shows and the ones just too wide, the halfway
// points of its last decimal, and the smallest values it rounds up to one unit.
Values fieldBoundaries(const PictureNumberField& field, std::mt19937_64& random, long halves) {
    Values v;
    const double unit = std::pow(10.0, -field.decimals);
    for (int width = 0; width <= field.positions + 6; ++width) {
        const double power = std::pow(10.0, width);
        v.around(power);
        v.around(power - unit / 2);
        v.around(power - unit);
    }
    v.around(unit / 2);
    v.around(unit / 2 * 0.99999999);
    v.around(unit);
    // Odd multiples of half a unit, and the exact ties among them (odd multiples of
    // 2^-(decimals + 1), whose last digit is a 5 at the first dropped place).
    std::uniform_real_distribution<double> magnitude(0, 9.0);
    for (long i = 0; i < halves; ++i) {
        const double scale = std::pow(10.0, magnitude(random));
        const double n = std::floor(scale);
        v.around((n + 0.5) * unit, 1);
        const auto odd = static_cast<double>((random() % (std::uint64_t{1} << 30)) | 1);
        v.around(std::ldexp(odd, -(field.decimals + 1)), 0);
    }
    return v;
}

// Random values of each kind: any bit pattern, denormals, amounts of every size, and
// decimals of up to 17 digits near where their last digit rounds.
Values randomValues(std::mt19937_64& random, long count) {
    Values v;
    std::uniform_real_distribution<double> decade(-8, 12);
    for (long i = 0; i < count; ++i) {
        switch (i % 6) {
        case 0: {
            const double d = std::bit_cast<double>(random());
            const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
            if (std::isfinite(d)) v.doubles.push_back(d);
            if (std::isfinite(f)) v.singles.push_back(f);
            break;
        }
        case 1:
            v.doubles.push_back(std::bit_cast<double>(random() & 0x800FFFFFFFFFFFFFull));
            v.singles.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random() & 0x807FFFFFu)));
            break;
        case 2:
        case 3: {
            const double sign = random() % 2 ? -1 : 1;
            const double d = sign * std::pow(10.0, decade(random));
            v.doubles.push_back(d);
            v.singles.push_back(static_cast<float>(d));
            break;
        }
        default: {
            // A decimal of 1 to 17 digits ending in 5, scaled to any place.
            const int digits = 1 + static_cast<int>(random() % 17);
            const std::uint64_t n = (random() % (std::uint64_t{1} << 56)) % static_cast<std::uint64_t>(std::pow(10.0, digits - 1));
            const double d = (static_cast<double>(n) * 10 + 5) * std::pow(10.0, static_cast<int>(random() % 40) - 30);
            v.doubles.push_back(std::nextafter(d, random() % 2 ? HUGE_VAL : -HUGE_VAL));
            v.doubles.push_back(d);
            v.singles.push_back(static_cast<float>(d));
            break;
        }
        }
    }
    return v;
}

long randomCount(long usual) {
    if (const char* text = std::getenv("NESTEGG_NUMBER_TEXT_VALUES")) return std::atol(text);
    return usual;
}

std::mt19937_64 randomSource() {
    if (const char* text = std::getenv("NESTEGG_NUMBER_TEXT_SEED")) return std::mt19937_64(std::strtoull(text, nullptr, 10));
    return std::mt19937_64(20240613);
}

void expectNone(const Mismatches& m) {
    std::printf("compared %ld texts\n", m.compared);
    EXPECT_EQ(m.count, 0) << m.count << " of " << m.compared << " differ, among them:\n" << m.examples;
}

TEST(NumberText, NumberToTextAndFileNumbersMatchTheReference) {
    std::mt19937_64 random = randomSource();
    Mismatches m;
    for (const Values& values : {limits(), powersOfTen(-324, 308), exactHalves(random, 20000), randomValues(random, randomCount(200000))}) {
        for (const double d : values.doubles) compareNumberText(m, d);
        for (const float f : values.singles) compareNumberText(m, f);
    }
    expectNone(m);
}

TEST(NumberText, PictureFieldsMatchTheReference) {
    std::mt19937_64 random = randomSource();
    Mismatches m;
    // Beyond 10^45 either way a field shows 0 or the exponent form, as for the limits.
    const Values everywhere[] = {limits(), powersOfTen(-45, 45), exactHalves(random, 4000)};
    const long count = randomCount(200000);
    for (const Shape& shape : shapes()) {
        const Values own = fieldBoundaries(shape.field, random, 400);
        // Each shape takes its share of the random values; together they see them all.
        const Values shared = randomValues(random, count / static_cast<long>(shapes().size()));
        for (const Values* values : {&everywhere[0], &everywhere[1], &everywhere[2], &own, &shared}) {
            for (const double d : values->doubles) compareField(m, shape, d, false);
            for (const float f : values->singles) compareField(m, shape, f);
        }
    }
    expectNone(m);
}

// The shapes above are the ones the picture walk reads from the picture texts.
TEST(NumberText, ShapesAreThePicturesOwn) {
    for (const Shape& shape : shapes()) {
        for (const double d : {0.0, -0.5, 1234567.891, 99.995, 1e-3}) {
            std::string fast;
            screenkit::appendPictureNumber(fast, shape.field, d, false);
            EXPECT_EQ(screenkit::formatPicture(shape.picture, {d}), fast) << shape.picture;
        }
    }
}

}  // namespace

// The shortest text of a single reads back to exactly that single.
TEST(ExactFigures, ShortestTextReadsBackToTheSameSingle) {
    std::vector<float> values = {0.0f, -0.0f, 0.1f, 500.0004f, 1e-6f, 16777217.0f, 3.4e38f, -1.17549435e-38f};
    std::mt19937 random(20240612);
    for (int i = 0; i < 5000; ++i) {
        const int exponent = static_cast<int>(random() % 120) - 80;
        const float single = std::ldexp(static_cast<float>(random() % 16777216), exponent);
        values.push_back(i % 2 == 0 ? -single : single);
    }
    for (float v : values) {
        const std::string text = screenkit::shortestFigure(v);
        ASSERT_TRUE(screenkit::isPlainFigureText(text, true)) << text;
        const auto back = screenkit::exactFigureFromText(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(v)) << text;
    }
    EXPECT_EQ(screenkit::shortestFigure(500.0004f), "500.0004");
    EXPECT_EQ(screenkit::shortestFigure(-0.0f), "-0");
    // A whole number past a single's digits: as many digits as its size needs, and of
    // those only the significant ones that tell it from its neighbours.
    EXPECT_EQ(screenkit::shortestFigure(3.4028231e38f), "340282300000000000000000000000000000000");
    EXPECT_EQ(screenkit::shortestFigure(-3.4028235e38f), "-340282350000000000000000000000000000000");
    EXPECT_EQ(screenkit::shortestFigure(16777217.0f), "16777216");
    EXPECT_EQ(screenkit::shortestFigure(1e20f), "100000000000000000000");
    // 1e17 reads back to this single, but has a digit more than it needs.
    EXPECT_EQ(screenkit::shortestFigure(1e17f), "99999998000000000");
    for (const char* text : {".5", "5.", "1.2.3", "1e5", "+5", "-", "", " 5", "5 ", "0x10", "inf", "nan",
                             "340282366920938463463374607431768211456"})
        EXPECT_FALSE(screenkit::exactFigureFromText(text)) << text;
}
