/*
 * Checks that a portfolio turned into file bytes and back keeps its content, that input outside
 * the format is refused with the target left untouched, and that a text kept alongside a changing
 * portfolio stays equal to a fresh save. Sample portfolios built in memory go through
 * savePortfolio and loadPortfolio and are compared whole. The later tests use savePortfolio as the
 * yardstick for PortfolioFileText and StoredPortfolio, so they rest on the byte-exact test that
 * comes first. Portfolios under test are built afresh in each test, and changes made by one test
 * do not reach another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "fundbook/calc/portfolio_file.h"
#include "portfolio_builder.h"
#include "screenkit/text/data_file_text.h"

using fundbook::loadPortfolio;
using fundbook::Portfolio;
using fundbook::savePortfolio;
using fundbook::TransactionRecord;

namespace {

using report_tests::ExampleFile;

// The arguments stand in the order of a record line in the file, so a call can be read against the
// text: fund, price, shares, fees, dividends, cost, type, date. The two strings are taken by value
// and moved into the record.
TransactionRecord makeRecord(float fund, float price, float shares, float fees, float dividends, float bookCost,
                             std::string type, std::string date) {
    return TransactionRecord{fund, price, shares, fees, dividends, bookCost, std::move(type), std::move(date)};
}

// The same content as ExampleFile, so the two must be changed together. The costs include the
// fees: 100 x 10 + 50 = 1050 for the purchase, and for the sale -(40 x 12.5 - 25) = -475.
std::unique_ptr<Portfolio> examplePortfolio() {
    auto p = std::make_unique<Portfolio>();
    p->fundCount = 1;
    p->recordCount = 2;
    p->fund(1) = {"Growth Fund A", " 1"};
    p->record(1) = makeRecord(1, 10, 100, 50, 0, 1050, "B", "92 02 02");
    p->record(2) = makeRecord(1, 12.5f, -40, 25, 0, -475, "S", "92 05 10");
    return p;
}

// Every record type, the names and numbers that test the value forms.
std::unique_ptr<Portfolio> mixedPortfolio() {
    auto p = std::make_unique<Portfolio>();
    p->fundCount = 3;
    p->recordCount = 6;
    p->fund(1) = {"Alpha", " 1"};
    // The comma inside the name would split the line if the reader cut at commas without regard to
    // quotes.
    p->fund(2) = {"Smith, Jones & Co.", " 2"};
    p->fund(3) = {"", " 3"};
    p->record(1) = makeRecord(1, 10, 100, 50, 0, 1050, "B", "92 02 02");
    p->record(2) = makeRecord(2, 10, -100, 50, 0, -950, "S", "92 03 01");
    p->record(3) = makeRecord(2, 10, 5, 0, 0, 0, "D", "92 04 01");
    p->record(4) = makeRecord(3, 0, 0, 0, 100, -100, "D", "");
    // Dates are kept as plain text: neither this one without blanks nor the next record's, which
    // has a comma and a word in it, may be refused or tidied.
    p->record(5) = makeRecord(1, 0, 0, 12.75f, 0, 12.75f, "F", "920202");
    // Price and cost have more than seven digits, so this record comes back rounded. A test that
    // compares it after loading must first put the rounded values into its expectation.
    p->record(6) = makeRecord(3, 1234.5678f, .25f, .0000001f, 0, 1234567.89f, "B", "93 12 31, late");
    return p;
}

}  // namespace

TEST(PortfolioFile, WritesTheExampleFileByteForByteAndReadsItBack) {
    // Comparing with fixed bytes pins the format itself; a round trip alone would also pass if
    // writer and reader shared the same mistake.
    EXPECT_EQ(savePortfolio(*examplePortfolio()), ExampleFile);

    auto loaded = std::make_unique<Portfolio>();
    ASSERT_TRUE(loadPortfolio(ExampleFile, *loaded));
    EXPECT_EQ(*loaded, *examplePortfolio());
}

TEST(PortfolioFile, EmptyPortfolioIsOneHeaderLine) {
    auto empty = std::make_unique<Portfolio>();
    EXPECT_EQ(savePortfolio(*empty), "0,0,\"All Records\",\"31\"\r\n\x1a");
    // Loading starts from a filled portfolio, so the zero counts below must come from the file and
    // not from a fresh object.
    auto loaded = examplePortfolio();
    ASSERT_TRUE(loadPortfolio(savePortfolio(*empty), *loaded));
    EXPECT_EQ(loaded->fundCount, 0);
    EXPECT_EQ(loaded->recordCount, 0);
}

TEST(PortfolioFile, NumbersTakeTheFormOfTheFile) {
    // Seven significant digits are kept, with no zero before the point and no sign on zero. The
    // pairs around each limit matter most: 1e6 is written out while 1e7 takes an exponent, and
    // 1e-7 is written out while 1e-8 takes one. 12345678 has eight digits, so it is both rounded
    // and given an exponent.
    const std::pair<float, const char*> cases[] = {
        {1050, "1050"},       {-475, "-475"},          {12.5f, "12.5"},       {.5f, ".5"},
        {-.25f, "-.25"},      {1234.5678f, "1234.568"}, {1e6f, "1000000"},     {1e7f, "1E+07"},
        {12345678, "1.234568E+07"}, {1e-7f, ".0000001"}, {1e-8f, "1E-08"},     {0, "0"},
        {-0.0f, "0"},         {1234567.89f, "1234568"}, {.25f, ".25"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(screenkit::fileNumberText(value), text) << value;
}

TEST(PortfolioFile, EveryRecordTypeRoundTripsToSevenDigits) {
    const auto original = mixedPortfolio();
    const std::string bytes = savePortfolio(*original);
    EXPECT_NE(bytes.find("\"Smith, Jones & Co.\",\" 2\"\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("2,10,-100,50,0,-950,\"S\""), std::string::npos);
    EXPECT_NE(bytes.find("3,1234.568,.25,.0000001,0,1234568,\"B\",\"93 12 31, late\"\r\n"), std::string::npos);

    auto loaded = std::make_unique<Portfolio>();
    ASSERT_TRUE(loadPortfolio(bytes, *loaded));
    // The original cannot serve as the expectation: 1234.5678 was written as 1234.568 and
    // 1234567.89 as 1234568. The other values fit in seven digits and must return exactly.
    auto expected = mixedPortfolio();
    expected->record(6).pricePerShare = 1234.568f;
    expected->record(6).bookCost = 1234568;
    EXPECT_EQ(*loaded, *expected);
    // Rounding happens once. The loaded values already have seven digits, so a second save must
    // not drift from the first.
    EXPECT_EQ(savePortfolio(*loaded), bytes);
}

TEST(PortfolioFile, FullPortfolioRoundTrips) {
    auto full = std::make_unique<Portfolio>();
    full->fundCount = fundbook::MaxFunds;
    full->recordCount = fundbook::MaxRecords;
    for (int f = 1; f <= fundbook::MaxFunds; ++f) full->fund(f) = {"Fund " + std::to_string(100 + f), " " + std::to_string(f)};
    // The figures are chosen to survive seven digits: record 999 has price 124.875 and cost
    // 2247.75, both exact in a float. That lets the whole portfolio be compared without allowing
    // for rounding. The fund numbers run from 1 to 30 and so stay within the funds.
    for (int r = 1; r <= fundbook::MaxRecords; ++r)
        full->record(r) = makeRecord(static_cast<float>(r % 30 + 1), static_cast<float>(r) / 8, static_cast<float>(r),
                                     1.5f, 0, static_cast<float>(r) * 2.25f, "B",
                                     std::to_string(90 + r % 10) + " 0" + std::to_string(r % 9 + 1) + " 15");
    auto loaded = std::make_unique<Portfolio>();
    ASSERT_TRUE(loadPortfolio(savePortfolio(*full), *loaded));
    EXPECT_EQ(*loaded, *full);
}

TEST(PortfolioFile, LoadReplacesOnlyTheFileContent) {
    // The mixed portfolio has more funds and records than the file, which leaves old entries
    // beyond the new counts to look at afterwards.
    auto portfolio = mixedPortfolio();
    portfolio->currentFund = 2;
    portfolio->recordBuffer.dateText = "typing";
    portfolio->totals.currentPrice[3] = 9;
    ASSERT_TRUE(loadPortfolio(ExampleFile, *portfolio));
    EXPECT_EQ(portfolio->fundCount, 1);
    EXPECT_EQ(portfolio->recordCount, 2);
    EXPECT_EQ(portfolio->record(1).typeCode, "B");
    // Beyond the new counts and outside the file, everything stays as it was.
    EXPECT_EQ(portfolio->fund(2).name, "Smith, Jones & Co.");
    EXPECT_EQ(portfolio->record(3).dateText, "92 04 01");
    EXPECT_EQ(portfolio->currentFund, 2);
    EXPECT_EQ(portfolio->recordBuffer.dateText, "typing");
    EXPECT_EQ(portfolio->totals.currentPrice[3], 9);
}

TEST(PortfolioFile, AcceptsLineFeedsAloneAndAMissingEndByte) {
    // The first variant has bare line feeds and no end byte, the second lacks just the end byte,
    // and the third goes on after it. What follows the end byte is ignored, whereas a surplus line
    // before it is refused in the next test.
    const std::string variants[] = {
        "2,1,\"All Records\",\"31\"\n\"Growth Fund A\",\" 1\"\n1,10,100,50,0,1050,\"B\",\"92 02 02\"\n"
        "1,12.5,-40,25,0,-475,\"S\",\"92 05 10\"\n",
        ExampleFile.substr(0, ExampleFile.size() - 1),
        ExampleFile + "anything after the end byte",
    };
    for (const std::string& bytes : variants) {
        auto loaded = std::make_unique<Portfolio>();
        ASSERT_TRUE(loadPortfolio(bytes, *loaded)) << bytes;
        EXPECT_EQ(*loaded, *examplePortfolio());
    }
}

TEST(PortfolioFile, RefusesFilesOutsideTheFormatAndChangesNothing) {
    const std::string fund = "\"Growth Fund A\",\" 1\"\r\n";
    const std::string record = "1,10,100,50,0,1050,\"B\",\"92 02 02\"\r\n";
    // The counts are given as records first, then funds: "3,1" announces three records and one
    // fund.
    const auto header = [](const std::string& counts) { return counts + ",\"All Records\",\"31\"\r\n"; };
    // Several cases leave out the end byte. That is allowed, as the previous test shows, so it is
    // not what gets them refused. 1E+39 is a well-formed number but lies beyond the largest float,
    // about 3.4E+38.
    const std::pair<const char*, std::string> cases[] = {
        {"data ends early", header("3,1") + fund + record + record + "\x1a"},
        {"fund lines missing", header("0,2") + fund + "\x1a"},
        {"31 funds", header("0,31")},
        {"1001 records", header("1001,0")},
        {"negative count", header("-1,0")},
        {"fractional count", header("1.5,1") + fund + record + record},
        {"fund number 0", header("1,1") + fund + "0,10,100,50,0,1050,\"B\",\"92 02 02\"\r\n"},
        {"fund number beyond the funds", header("1,1") + fund + "2,10,100,50,0,1050,\"B\",\"92 02 02\"\r\n"},
        {"fractional fund number", header("1,1") + fund + "1.5,10,100,50,0,1050,\"B\",\"92 02 02\"\r\n"},
        {"unreadable number", header("1,1") + fund + "1,ten,100,50,0,1050,\"B\",\"92 02 02\"\r\n"},
        {"two points", header("1,1") + fund + "1,1.2.3,100,50,0,1050,\"B\",\"92 02 02\"\r\n"},
        {"NaN", header("1,1") + fund + "1,NaN,100,50,0,1050,\"B\",\"92 02 02\"\r\n"},
        {"infinity", header("1,1") + fund + "1,inf,100,50,0,1050,\"B\",\"92 02 02\"\r\n"},
        {"too large for a single", header("1,1") + fund + "1,1E+39,100,50,0,1050,\"B\",\"92 02 02\"\r\n"},
        {"empty value", header("1,1") + fund + "1,,100,50,0,1050,\"B\",\"92 02 02\"\r\n"},
        {"missing closing quote", header("0,1") + "\"Growth Fund A,\" 1\"\r\n"},
        {"unquoted text", header("0,1") + "Growth,\" 1\"\r\n"},
        {"number where a text belongs", header("1,1") + fund + "1,10,100,50,0,1050,1,\"92 02 02\"\r\n"},
        {"truncated line", header("1,1") + fund + "1,10,100,50,0,1050,\"B\"\r\n"},
        {"extra value", header("1,1") + fund + "1,10,100,50,0,1050,\"B\",\"92 02 02\",7\r\n"},
        {"more lines than announced", header("1,1") + fund + record + record},
        {"binary garbage", std::string("\x01\xff\x80PK\x03\x04", 7)},
        {"garbage after a value", header("1,1") + fund + "1,10x,100,50,0,1050,\"B\",\"92 02 02\"\r\n"},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : cases) {
        // A new filled portfolio for each case. Some inputs go wrong only after good lines, so the
        // comparison below would show a loader that stores lines as it reads them.
        auto portfolio = mixedPortfolio();
        EXPECT_FALSE(loadPortfolio(bytes, *portfolio)) << what;
        EXPECT_EQ(*portfolio, *mixedPortfolio()) << what;
    }
}

// Texts stand between double quotes in the file, so a quote inside one would end it early. Saving
// puts a single quote in its place; the name therefore comes back altered, but the file can be
// read.
TEST(PortfolioFile, DoubleQuoteInATextCannotBreakTheFile) {
    auto portfolio = examplePortfolio();
    portfolio->fund(1).name = "The \"Best\" Fund";
    auto loaded = std::make_unique<Portfolio>();
    ASSERT_TRUE(loadPortfolio(savePortfolio(*portfolio), *loaded));
    EXPECT_EQ(loaded->fund(1).name, "The 'Best' Fund");
}

// One infinite value withholds the whole file, not just its own line, since loadPortfolio refuses
// infinity and could not read such a file back.
TEST(PortfolioFile, NonFiniteValueCannotBeWritten) {
    auto portfolio = examplePortfolio();
    portfolio->record(2).bookCost = std::numeric_limits<float>::infinity();
    EXPECT_EQ(savePortfolio(*portfolio), "");
}

// The number texts in the file are not relied on. The record names fund 3, which is valid by
// position although that fund's text reads "three", and loading then gives each fund the text of
// its position. The next save writes the corrected texts.
TEST(PortfolioFile, FundNumberTextsAreSetFromTheirPositions) {
    const std::string file =
        "1,3,\"All Records\",\"31\"\r\n"
        "\"Alpha\",\" 7\"\r\n"
        "\"Beta\",\"\"\r\n"
        "\"Gamma\",\"three\"\r\n"
        "3,10,100,50,0,1050,\"B\",\"92 02 02\"\r\n"
        "\x1a";
    auto loaded = std::make_unique<Portfolio>();
    ASSERT_TRUE(loadPortfolio(file, *loaded));
    for (int f = 1; f <= 3; ++f) EXPECT_EQ(loaded->fund(f).numberText, " " + std::to_string(f)) << f;
    EXPECT_EQ(loaded->fund(fundbook::AllRecordsFund).numberText, "31");
    const std::string saved = savePortfolio(*loaded);
    EXPECT_NE(saved.find("\"Alpha\",\" 1\"\r\n\"Beta\",\" 2\"\r\n\"Gamma\",\" 3\"\r\n"), std::string::npos) << saved;
}

TEST(PortfolioFile, RecordTypesOtherThanBSDAndFRefuseTheFile) {
    const std::string head = "1,1,\"All Records\",\"31\"\r\n\"Growth Fund A\",\" 1\"\r\n";
    // The type is matched as a whole, including case and blanks, so neither "b" nor " B" passes
    // for "B".
    for (const char* type : {"X", "b", "", "BS", " B", "D "}) {
        auto portfolio = mixedPortfolio();
        EXPECT_FALSE(loadPortfolio(head + "1,10,100,50,0,1050,\"" + type + "\",\"92 02 02\"\r\n\x1a", *portfolio))
            << '"' << type << '"';
        EXPECT_EQ(*portfolio, *mixedPortfolio()) << type;
    }
    // The same line with an accepted type loads, which shows that the type alone caused the
    // refusals above.
    for (const char* type : {"B", "S", "D", "F"}) {
        auto portfolio = std::make_unique<Portfolio>();
        EXPECT_TRUE(loadPortfolio(head + "1,10,100,50,0,1050,\"" + type + "\",\"92 02 02\"\r\n\x1a", *portfolio))
            << type;
    }
}

// The kept text is savePortfolio's after every kind of change, and an update finds a
// change wherever the file would show one, also in a long text changed in place.
TEST(PortfolioFileText, StaysTheFileThroughEveryKindOfChange) {
    auto portfolio = mixedPortfolio();
    fundbook::PortfolioFileText text;
    EXPECT_TRUE(text.update(*portfolio));
    EXPECT_EQ(text.bytes(), savePortfolio(*portfolio));
    EXPECT_FALSE(text.update(*portfolio)) << "nothing changed";

    // The changes are applied one after another to the same portfolio, so their order matters. The
    // date changed in place must already be long, the seventh record must exist before the others
    // move up, and the value without a form in the file is mended by the step after it.
    const struct {
        const char* change;
        std::function<void(Portfolio&)> apply;
    } changes[] = {
        {"a price", [](Portfolio& p) { p.record(3).pricePerShare = 11; }},
        {"a fund number", [](Portfolio& p) { p.record(3).fundNumber = 3; }},
        {"a type", [](Portfolio& p) { p.record(1).typeCode = "F"; }},
        {"a date grown long", [](Portfolio& p) { p.record(2).dateText = "92 03 01 and a long note"; }},
        {"a long date changed in place", [](Portfolio& p) { p.record(2).dateText[0] = '8'; }},
        {"a long date made short again", [](Portfolio& p) { p.record(2).dateText = "92 03 02"; }},
        {"a fund name in place", [](Portfolio& p) { p.fund(2).name[0] = 'Z'; }},
        {"the All Records entry", [](Portfolio& p) { p.fund(fundbook::AllRecordsFund).name = "Everything"; }},
        {"a record added", [](Portfolio& p) {
             p.recordCount = 7;
             p.record(7) = makeRecord(2, 3, 4, 0, 0, 12, "B", "94 01 01");
         }},
        {"a fund added", [](Portfolio& p) {
             p.fundCount = 4;
             p.fund(4) = {"Delta", " 4"};
         }},
        {"the first record taken away, the rest moved up", [](Portfolio& p) {
             // Records 2 to 7 move to places 1 to 6. The old seventh stays in memory past the new
             // count, where it no longer belongs to the file.
             for (int r = 1; r < 7; ++r) p.record(r) = p.record(r + 1);
             p.recordCount = 6;
         }},
        {"a value with no form in the file", [](Portfolio& p) { p.record(4).shares = std::numeric_limits<float>::quiet_NaN(); }},
        {"the value mended", [](Portfolio& p) { p.record(4).shares = 0; }},
        {"the funds fewer", [](Portfolio& p) { p.fundCount = 2; }},
        {"every record gone", [](Portfolio& p) { p.recordCount = 0; }},
        {"a count out of range", [](Portfolio& p) { p.recordCount = 5000; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        c.apply(*portfolio);
        EXPECT_TRUE(text.update(*portfolio));
        EXPECT_EQ(text.bytes(), savePortfolio(*portfolio));
        // The second update must find nothing, also while a share count is NaN. NaN is unequal to
        // itself, so comparing the floats directly would report a change every time.
        EXPECT_FALSE(text.update(*portfolio));
    }
    // What the file does not hold is no change: records past the count, the record buffer.
    portfolio->recordCount = 2;
    // Brings the kept text up to date after the count returns from 5000 to 2, so that the update
    // below sees just the changes outside the file. Record 5 now lies past the count.
    text.update(*portfolio);
    portfolio->record(5).pricePerShare = 99;
    portfolio->recordBuffer.dateText = "anything";
    portfolio->currentRecord = 2;
    EXPECT_FALSE(text.update(*portfolio));
    EXPECT_EQ(text.bytes(), savePortfolio(*portfolio));
}

// A full portfolio: one record changed is found and its line alone written again.
TEST(PortfolioFileText, OneRecordOfAThousandChanged) {
    auto portfolio = std::make_unique<Portfolio>();
    portfolio->fundCount = 1;
    portfolio->fund(1) = {"Growth Fund A", " 1"};
    portfolio->recordCount = fundbook::MaxRecords;
    for (int r = 1; r <= fundbook::MaxRecords; ++r)
        portfolio->record(r) = makeRecord(1, static_cast<float>(r), 100, 0, 0, 100.0f * static_cast<float>(r), "B",
                                          "92 02 02");
    fundbook::PortfolioFileText text;
    text.update(*portfolio);
    // The first, a middle and the last record, since a line replaced at either end has a neighbour
    // on one side only. B and D have the same length, so the change cannot be noticed from the
    // size of the text.
    for (const int r : {1, 500, fundbook::MaxRecords}) {
        SCOPED_TRACE(r);
        portfolio->record(r).typeCode = portfolio->record(r).typeCode == "B" ? "D" : "B";
        EXPECT_TRUE(text.update(*portfolio));
        EXPECT_EQ(text.bytes(), savePortfolio(*portfolio));
    }
}

// The stored portfolio is its file's bytes, and every replacement is counted.
TEST(StoredPortfolio, HoldsTheFileOfTheLastReplacement) {
    fundbook::StoredPortfolio stored(*mixedPortfolio());
    EXPECT_EQ(stored.bytes(), savePortfolio(*mixedPortfolio()));
    // Taken as a starting point, so the test does not depend on whether construction counts as a
    // replacement.
    const unsigned long before = stored.replacements();
    stored = *examplePortfolio();
    EXPECT_EQ(stored.bytes(), ExampleFile);
    // The same content once more: the bytes stay as they are, yet the count goes up, so it tells
    // of replacements and not of differences.
    stored = *examplePortfolio();
    EXPECT_EQ(stored.replacements(), before + 2);
}
