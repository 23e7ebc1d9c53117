/*
 * Checks picture formatting, number-to-text conversion and text-to-number reading against expected
 * results written out by hand, so a change in a single blank, sign or digit shows. Picture rows
 * come from one shared table, built once and only read, and the other two tests keep small tables
 * of their own. Each row goes straight to the function under test, and a mismatch is recorded
 * without stopping the loop. The tests share no changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "screenkit/text/pictures.h"

using screenkit::PictureValue;
using screenkit::formatPicture;
using screenkit::numberToText;
using screenkit::textToNumber;

namespace {

// Makes long padding in an expected text countable: the GROWTH FUND row adds 20 blanks to 11
// letters for 31 characters, covering the rest of the field and the picture's two closing blanks.
// `n` must not be negative, since the cast would turn it into a huge length and the string
// constructor would throw.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

struct PictureCase {
    std::string picture;
    // Consumed from left to right, one per field. The literal's suffix matters: 1e6f is held as a
    // float and overflows to "%1E+06", while the double 1e15 gives "%1D+15".
    std::vector<PictureValue> values;
    // Compared character for character, so the padding counts. A number too wide for its field
    // starts with "%" and makes the line longer than its picture.
    std::string expected;
};

// Every picture of both programs, and the rules of the picture language, with values that
// show negatives, zero, overflow, half-up rounding and the thousands separators.
const std::vector<PictureCase>& pictureCases() {
    // Singles are rounded from their stored value, not from the decimal typed: 99.95f is held as
    // about 99.949997 and shows 99.9, while 123456.78f is exactly 123456.78125 and its tie goes up
    // to .7813. Ties move away from zero, so -12.25f gives -12.3. Commas, the sign and the dollar
    // all take places: "$$#,###,###.##" has 11 before the point, but -$98,765,432 needs 12 and
    // gets the "%". Separators fall at every thousand wherever the picture puts its comma, as
    // "##,####.####" shows.
    static const std::vector<PictureCase> cases = {
        // fundbook
        {"   Funds = ###       Records =####      \xB3", {3.0f, 25.0f},
         "   Funds =   3       Records =  25      \xB3"},
        {"   Funds = ###       Records =####      \xB3", {3.0f}, "   Funds =   3       Records ="},
        {" Funds  = ## ", {30.0f}, " Funds  = 30 "},
        {" Funds  = ## ", {5.0f}, " Funds  =  5 "},
        {" Records =#### ", {1000.0f}, " Records =1000 "},
        {" Records =#### ", {12345.0f}, " Records =%12345 "},
        {"\\                           \\  ", {std::string("GROWTH FUND")}, "GROWTH FUND" + blanks(20)},
        {"   \\        \\", {std::string("ABCDEFGHIJKL")}, "   ABCDEFGHIJ"},
        {"###,###.####", {123456.78f}, "123,456.7813"},
        {"###,###.####", {0.0f}, "      0.0000"},
        {"###,###.####", {-2.5f}, "     -2.5000"},
        {"###,###.####", {1234567.0f}, "%1,234,567.0000"},
        {" \\                                  \\ ", {std::string("SHORT")}, " SHORT" + blanks(32)},
        {"        ###,###.####  #,###,###.## #,###.##  #,###,###.##  #,###,###.##  ###.#",
         {1500.25f, 15000.5f, 10.005f, -18000.75f, 0.0f, 99.95f},
         "          1,500.2500     15,000.50    10.01    -18,000.75          0.00   99.9"},
        {" TOTALS:###,###.####  #,###,###.##           #,###,###.##  #,###,###.##  ###.#",
         {1000000.0f, 1234567.891f, -0.5f, 12345678.0f, -12.25f},
         " TOTALS:%1,000,000.0000  1,234,567.88" + blanks(18) + "-0.50  %12,345,678.00  -12.3"},
        {" \\       \\\\      \\ ##,####.####   #,###.####   #,###.##  #,###.##   ###,###.##",
         {std::string("12/31/1999"), std::string("BUY"), 1234567.5f, 12.3456f, 0.125f, -1234.5f, 123456.5f},
         " 12/31/199BUY      %1,234,567.5000      12.3456       0.13  %-1,234.50   123,456.50"},
        {" TOTALS:                        ###,###.####                      #,###,###.##",
         {0.5f, 100000000.0f},
         " TOTALS:                              0.5000                      %100,000,000.00"},
        {" AVERAGE BOOK COST PER SHARE = $$##,###.####", {12.3456789f},
         " AVERAGE BOOK COST PER SHARE =      $12.3457"},
        {" PRICE =$$#,###.## :VALUE =$$###,###.## :GAIN$ =$$###,###.##  :GAIN% =####.#%",
         {15.5f, 155000.0f, -2500.25f, -1.5f},
         " PRICE =    $15.50 :VALUE = $155,000.00 :GAIN$ =  -$2,500.25  :GAIN% =  -1.5%"},

        // finplan
        {" $$#,###,###.##", {1234.5}, "      $1,234.50"},
        {" $$#,###,###.##", {-1234.5}, "     -$1,234.50"},
        {"          ##.##%", {7.125f}, blanks(11) + "7.13%"},
        {"          ##.##", {5.0f}, blanks(11) + "5.00"},
        {"          ##.##", {123.456}, blanks(10) + "%123.46"},
        {"          ##.##", {0.5}, blanks(11) + "0.50"},
        {"             ##", {25.0f}, blanks(13) + "25"},
        {"             ##", {2.5f}, blanks(14) + "3"},
        {"    ###          #,###,###.##         ##,###,###.##        #,###,####.##",
         {1.0f, 1000.0, 50.125, 12345678.5},
         "      1              1,000.00                 50.13        12,345,678.50"},
        {"    Total     $$##,###,###.##        $$#,###,###.##       $$#,###,###.##",
         {123456789.0, 0.0, -0.005},
         "    Total     $123,456,789.00                 $0.00               -$0.01"},
        {"    ###        $$#,###,###.##        #,###.####%         $$#,###,###.##",
         {10.0f, 25937.42, 10.0f, 1e15},
         "     10            $25,937.42           10.0000%         %1D+15"},
        {" ###     ##.##%  $$#,###,###.##  $$###,###.##  $$#,###,###.##   $$#,###,###.##",
         {25.0f, 6.5f, 100000.0, 674.5, 202350.0, 102350.0},
         "  25      6.50%     $100,000.00       $674.50     $202,350.00      $102,350.00"},
        {" Total Interest Paid over ##.## Years at ##.##%    =  $$#,###,##.##", {25.0f, 7.5f, 98765.4321},
         " Total Interest Paid over 25.00 Years at  7.50%    =     $98,765.43"},
        {" Total Interest Paid over ### Months at ##.##%     =  $$#,###,##.##", {360.0f, 10.25f, 1234567.891},
         " Total Interest Paid over 360 Months at 10.25%     =  $1,234,567.89"},
        {"    Total      $$#,###,###.##        $$#,###,###.##", {150000.0, 0.005},
         "    Total         $150,000.00                 $0.01"},
        {" $$#,###,###.##                   ##.##%                           ##.##", {200000.0, 5.75f, 25.0f},
         "    $200,000.00                    5.75%                           25.00"},
        {"#,###,###.##", {1234567.891}, "1,234,567.89"},
        {"#,###,###.##", {123.4}, "      123.40"},
        {"#,###,###.##", {-5.0}, "       -5.00"},
        // 16 significant digits first: 2.67499999999999982... becomes 2.675000000000000.
        {"#,###,###.##", {2.675}, "        2.68"},
        {"       \\                          \\ #,###,###.##", {std::string("HOUSE"), 250000.0},
         "       HOUSE" + blanks(23) + "   250,000.00"},
        {"       \\                          \\", {std::string("A VERY LONG DESCRIPTION OF THE ITEM")},
         "       A VERY LONG DESCRIPTION OF T"},
        {"       Total                      $$#,###,###.##", {-98765432.1},
         "       Total                      %-$98,765,432.10"},
        {"  NET WORTH   =$$#,###,###.##", {0.0}, "  NET WORTH   =         $0.00"},

        // The walk: restart while values remain, stop at the next field when they run out.
        {"## ", {1.0f, 2.0f, 3.0f}, " 1  2  3 "},
        {"Total ## and more", {}, "Total "},
        {"no fields", {1.0f}, "no fields"},
        {"A\\\\B", {std::string("xyz")}, "AxyB"},
        {"\\ lone backslash #", {7.0f}, "\\ lone backslash 7"},
        // Fields without integer positions, and the 0 dropped when no position is free.
        {".##", {0.5f}, ".50"},
        {"#.##", {-0.5f}, "-.50"},
        {"##.##", {-0.0}, " 0.00"},
        {"##", {0.4f}, " 0"},
        // Digits beyond 16 significant digits print as 0.
        {"##################.##", {123456789012345678.0}, "123456789012345700.00"},
        {"#.####################", {0.1}, "0.10000000000000000000"},
        {"#.##########", {0.1f}, "0.1000000015"},
        // Rounding that carries into a new digit, then overflows.
        {"##.##", {99.995f}, "%100.00"},
        {"###.#", {99.95f}, " 99.9"},
        // Overflow: up to four positions beyond the field stay plain, more take the exponent form.
        {"##", {123456.0f}, "%123456"},
        {"##", {1234567.0f}, "%1.234567E+06"},
        {"##", {-1234567.0f}, "%-1.234567E+06"},
        {"##.##", {1e6f}, "%1E+06"},
        {"##", {1e300}, "%1D+300"},
        {"##.##", {1e-300}, " 0.00"},
        // Infinity and NaN never crash; the mark shows a caller skipped checkFinite.
        {"##.##", {std::numeric_limits<double>::infinity()}, "%INF"},
        {"##.##", {-std::numeric_limits<float>::infinity()}, "%-INF"},
        {"x##.##y", {std::numeric_limits<double>::quiet_NaN()}, "x%NANy"},
        // Mixed-up value kinds are shown, not refused.
        {"##.#", {std::string("2.25")}, " 2.3"},
        {"\\    \\", {2.5f}, " 2.5  "},
    };
    // The table is static, so the returned reference stays valid after the call.
    return cases;
}

}  // namespace

TEST(Pictures, FormatsEveryPictureAndRule) {
    for (const PictureCase& c : pictureCases()) {
        // The rows have no names, so the picture is printed to tell which one failed.
        EXPECT_EQ(formatPicture(c.picture, c.values), c.expected) << "picture \"" << c.picture << "\"";
    }
}

TEST(Pictures, InitializerListFormMatches) {
    EXPECT_EQ(formatPicture("#,###,###.##", {1234567.891}), "1,234,567.89");
    // The text field is four wide, so ABCDEF is cut to ABCD; the "=" is copied as it stands, and 4
    // is set to the right in two places.
    EXPECT_EQ(formatPicture("\\  \\=##", {std::string("ABCDEF"), 4.0f}), "ABCD= 4");
}

TEST(Pictures, NumberToText) {
    // Keeps float and double apart, because the same number gives different text for each: up to 7
    // significant digits and an "E" for a float, up to 16 and a "D" for a double.
    struct Case {
        PictureValue value;
        std::string expected;
    };
    // A number that is not negative has a blank where the minus would stand, and no 0 is written
    // before the point. Plain form lasts while the digits fit: 1e-7f needs seven decimals and
    // stays plain, but 1.5e-7f would need eight and becomes 1.5E-07. The literal 9999999.5f is
    // already 10000000 when stored, as singles lie one apart there, hence 1E+07. NaN and infinity
    // start with "%" and have no leading blank.
    const std::vector<Case> cases = {
        {1.0f, " 1"},
        {-0.25f, "-.25"},
        {100.0f, " 100"},
        {0.5f, " .5"},
        {0.001f, " .001"},
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {0.1f, " .1"},
        {123456.78f, " 123456.8"},
        {12345678.0f, " 1.234568E+07"},
        {10000000.0f, " 1E+07"},
        {1000000.0f, " 1000000"},
        {9999999.5f, " 1E+07"},
        {1e-7f, " .0000001"},
        {1.5e-7f, " 1.5E-07"},
        {-3e20f, "-3E+20"},
        {0.1, " .1"},
        {1.0 / 3.0, " .3333333333333333"},
        {-2.5, "-2.5"},
        {1234567890123456.0, " 1234567890123456"},
        {1e16, " 1D+16"},
        {1e100, " 1D+100"},
        {1.25e-120, " 1.25D-120"},
        {std::numeric_limits<double>::quiet_NaN(), "%NAN"},
        {std::numeric_limits<float>::infinity(), "%INF"},
    };
    for (const Case& c : cases) {
        // Unpacks the variant so that the call matches the kind held. A row holding a string would
        // throw here, as the second branch expects a double.
        const std::string text = std::holds_alternative<float>(c.value) ? numberToText(std::get<float>(c.value))
                                                                         : numberToText(std::get<double>(c.value));
        EXPECT_EQ(text, c.expected);
    }
    EXPECT_EQ(numberToText(std::int16_t{5}), " 5");
    // The lowest 16-bit value, whose positive counterpart does not fit in 16 bits.
    EXPECT_EQ(numberToText(std::int16_t{-32768}), "-32768");
    EXPECT_EQ(numberToText(std::int16_t{0}), " 0");
}

TEST(Pictures, TextToNumber) {
    struct Case {
        std::string text;
        double expected;
    };
    // Reading skips leading blanks and stops at the first character that cannot continue the
    // number: "1.2.3" ends at the second point and "7 8" at the inner blank. An exponent without
    // digits is dropped, so "1E+" is 1. With no digits read, as in "x12" or " - 5", the result is
    // 0.
    const std::vector<Case> cases = {
        {"  42", 42},     {"", 0},        {"3.5x", 3.5},     {"1.2.3", 1.2},  {"-", 0},      {"-4", -4},
        {".5", 0.5},      {"12.", 12},    {"1E3", 1000},     {"2.5D-1", 0.25}, {"1e", 1},    {"1E+", 1},
        {"+7", 7},        {"x12", 0},     {" - 5", 0},       {"0.1", 0.1},    {"1e-400", 0}, {"7 8", 7},
    };
    // Compared exactly, without a tolerance: "0.1" must give the same double as the literal 0.1.
    for (const Case& c : cases) EXPECT_EQ(textToNumber(c.text), c.expected) << "text \"" << c.text << "\"";
    EXPECT_TRUE(std::isinf(textToNumber("1E999")));
    // Overflow by sheer length, with no exponent in the text.
    EXPECT_TRUE(std::isinf(textToNumber(std::string(400, '9'))));
    // isinf accepts either sign, so the sign of a negative overflow is checked by comparing with
    // 0.
    EXPECT_LT(textToNumber("-1D400"), 0);
}
