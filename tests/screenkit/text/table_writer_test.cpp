/*
 * Checks the table writer from both ends: the CSV and JSON text it produces for a sequence of
 * field calls, and the rounding of its figures. Fields are given left to right and endRow closes a
 * row, filling what was not given. CSV output is compared as bytes or read back through a strict
 * parser, and plainDecimal is held against formatPicture, so that an exported figure has the same
 * digits as the one on a screen.
 */
#include "screenkit/text/table_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "screenkit/text/pictures.h"
#include "support/strict_csv.h"

using screenkit::TableWriter;
using testing_support::parseStrictCsv;

namespace {

// What a picture field shows, without its blanks, dollar sign and separators.
std::string plainOfPicture(std::string_view picture, double value) {
    // The minus sign and the point are kept, so a difference in sign or decimals still shows.
    std::string plain;
    for (char ch : screenkit::formatPicture(picture, {value}))
        if (ch != ' ' && ch != ',' && ch != '$') plain.push_back(ch);
    return plain;
}

}  // namespace

TEST(TableWriter, HeaderRowsQuotingAndLineEndsParseStrictly) {
    TableWriter csv{"row", "fund", "price"};
    csv.text("fund").text("Smith, Jones & Co.").figure(12.5, 2).endRow();
    // -0.125 is exact in binary and so a true half; it goes away from zero to -0.13, where
    // rounding to even would give -0.12.
    csv.text("fund").text("The \"Best\" Fund").figure(-0.125, 2).endRow();
    csv.text("total").column("price").figure(3, 0).endRow();  // fields passed over are empty
    csv.text("gap").endRow();                                   // so are those not given
    // Column moves forward only. The refused call leaves the row usable, and the endRow after it
    // writes "back" with two empty fields.
    EXPECT_THROW(csv.text("back").column("row"), std::logic_error);
    csv.endRow();
    csv.text("fund").text("Caf\x82").figure(1e6, 4).endRow();  // code page 437 e-acute
    EXPECT_TRUE(csv.bytes().starts_with("row,fund,price\r\nfund,\"Smith, Jones & Co.\",12.50\r\n"));

    const auto parsed = parseStrictCsv(csv.bytes());
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const std::vector<std::vector<std::string>> expected = {{"row", "fund", "price"},
                                                            {"fund", "Smith, Jones & Co.", "12.50"},
                                                            {"fund", "The \"Best\" Fund", "-0.13"},
                                                            {"total", "", "3"},
                                                            {"gap", "", ""},
                                                            {"back", "", ""},
                                                            {"fund", "Caf\xC3\xA9", "1000000.0000"}};
    EXPECT_EQ(parsed.records, expected);
}

TEST(TableWriter, RowsAreNeverWiderThanTheHeader) {
    TableWriter csv{"row", "value"};
    csv.text("a").figure(1, 0);
    EXPECT_THROW(csv.text("one too many"), std::logic_error);
    // A blank takes up a column just as a text does, and the JSON form keeps the same limit.
    EXPECT_THROW(TableWriter(screenkit::TableForm::Json, {"row"}).text("a").blank(), std::logic_error);
}

// The sign depends on the rounded digits, not on the value: -0.0049 becomes 0.00, but -0.005,
// whose nearest double lies slightly beyond the half, becomes -0.01.
TEST(TableWriter, AFigureThatRoundsToZeroHasNoSign) {
    TableWriter csv{"value"};
    for (double v : {-0.001, -0.004, -0.0049, -0.0, -0.005, 0.004}) csv.figure(v, 2).endRow();
    csv.figure(-0.04, 1).endRow();
    csv.figure(-0.4, 0).endRow();
    EXPECT_EQ(csv.bytes(), "value\r\n0.00\r\n0.00\r\n0.00\r\n0.00\r\n-0.01\r\n0.00\r\n0.0\r\n0\r\n");
}

// The JSON form: the same calls, an array of objects by column; texts are strings
// (escaped), figures numbers, empty fields null.
TEST(TableWriter, JsonHoldsTheSameTable) {
    TableWriter json(screenkit::TableForm::Json, {"row", "name", "value"});
    // Take hands over what has been written so far and removes it, so the text from finish below
    // starts after the bracket.
    EXPECT_EQ(json.take(), "[");
    json.text("fund").text("Caf\x82 \"A\"\\").figure(-0.004, 2).endRow();
    json.text("total").column("value").figure(12.5, 2).endRow();
    // The shortest text that identifies the single is written, 0.1, not the longer digits it shows
    // when widened to a double.
    json.text("exact").blank().exactFigure(0.1f).endRow();
    EXPECT_EQ(json.finish(),
              "\n{\"row\":\"fund\",\"name\":\"Caf\xC3\xA9 \\\"A\\\"\\\\\",\"value\":0.00},"
              "\n{\"row\":\"total\",\"name\":null,\"value\":12.50},"
              "\n{\"row\":\"exact\",\"name\":null,\"value\":0.1}\n]\n");
    EXPECT_EQ(TableWriter(screenkit::TableForm::Json, {"row"}).finish(), "[\n]\n");
}

TEST(TableWriter, FiguresRoundExactlyAsTheirPicturesDo) {
    // Against the picture's own rounding: binary values whose digits sit on a half,
    // negatives, values wider than the field, and random singles and doubles.
    std::vector<double> values = {0,     0.005, 0.015,        -0.005,    1.005f,       2.675,      123456.78f,
                                  -5,    0.5,   1234567.891,  -1234.5,   0.00049999,   99.995,     1e15 + 0.5,
                                  1e-9,  7.125, 16777217.0f,  -0.0001f, 123456789.125, 2.5e-5f};
    // A fixed seed gives the same generator output on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (int i = 0; i < 2000; ++i) {
        // Exponents run from -30 to 9. The cast comes before the subtraction because the
        // generator's type is unsigned and would wrap below zero.
        const int exponent = static_cast<int>(random() % 40) - 30;
        // Scaling by a power of two keeps the single's digits in binary, and the largest result,
        // about 5e10, fits the pictures.
        const float single = std::ldexp(static_cast<float>(random() % 100000000), exponent);
        values.push_back(i % 3 == 0 ? -single : single);
        values.push_back(std::uniform_real_distribution<double>(-1e7, 1e7)(random));
    }
    const std::vector<std::pair<std::string_view, int>> pictures = {
        {"#######################.##", 2}, {"###################.####", 4}, {"####################.#", 1},
        {"#######################", 0}};
    for (double v : values)
        for (const auto& [picture, places] : pictures)
            EXPECT_EQ(screenkit::plainDecimal(v, places), plainOfPicture(picture, v)) << v << " at " << places;
    // No field width: a figure far beyond any picture still comes out whole.
    EXPECT_EQ(screenkit::plainDecimal(-3e30, 2), "-3000000000000000000000000000000.00");
    EXPECT_EQ(screenkit::plainDecimal(0.25, 0), "0");
}
