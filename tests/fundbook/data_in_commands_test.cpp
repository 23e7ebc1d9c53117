// fundbook's commands that bring data in and write portfolio files: add against the
// record editor, import of export, and the command line's readings of funds, figures,
// prices files and standard input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "calc/portfolio_builder.h"
#include "fund_editing_fixture.h"
#include "fundbook/calc/holdings.h"
#include "fundbook/calc/portfolio_file.h"
#include "fundbook/commands.h"
#include "fundbook/fund_names.h"
#include "fundbook/record_editor.h"
#include "support/command_run.h"
#include "support/strict_csv.h"
#include "support/strict_json.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using fundbook::fundbookCommandLine;
using fundbook::Portfolio;
using testing_support::CommandRun;
using testing_support::pick;

namespace {

// Runs one fundbook command inside the test process and hands back its exit status, standard
// output and standard error. The standardInput text is what a command sees when one of its file
// arguments is "-"; the tests that name files leave it empty.
CommandRun fundbookCli(const std::vector<std::string>& args, const std::string& standardInput = "") {
    return testing_support::runCommand(fundbookCommandLine(), args, standardInput);
}

// Opened in binary because the tests compare files byte for byte: a text-mode read on Windows
// would turn CR LF into LF and could stop at the closing 0x1A byte.
std::string sampleFile() {
    std::ifstream in(fs::path(NESTEGG_SOURCE_DATADIR) / "samples" / "SAMPLE.FLD", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A float of any size the file writes, from 0.0001 to millions, of either sign.
float anyFigure(std::mt19937& random) {
    // pick(random, n) gives 0 to n - 1, which its use as an index further down relies on, so the
    // exponent here runs from -4 to 6. The next line multiplies the power of ten by a factor from
    // 0.001 to 999.999; a draw of 2 and then 12499 gives 0.01 * 12.5 = 0.125.
    const double magnitude = std::pow(10.0, pick(random, 11) - 4);
    const float value = static_cast<float>(magnitude * (1 + pick(random, 999999)) / 1000.0);
    // One figure in five is negative, whatever field it goes to, so prices and fees below zero are
    // covered too, which the editor's entries would not produce.
    return pick(random, 5) == 0 ? -value : value;
}

// A portfolio as the file can hold it, not as the editor's rules make one: funds with
// and without records, names with commas, code page 437 letters and control bytes (and
// none at all), dates of both centuries and odd ones, figures of every size. As an
// import leaves it: the funds in the fund names' order, each book cost the figures' own
// or one rounding step from it.
std::unique_ptr<Portfolio> randomPortfolio(std::mt19937& random, int funds, int records) {
    // Builds funds first, then records, because a record's fund number is drawn from 1 to funds.
    // With records above 0, funds must therefore be at least 1. Both counts must stay within
    // MaxFunds and MaxRecords.
    auto p = std::make_unique<Portfolio>();
    // Bytes above 0x7F are code page 437: 0x82 is a small e with acute and 0x9B the cent sign.
    // They have to survive the trip through the exported CSV and back. The two spaces in "Delta
    // Income" check that runs of blanks are not folded. The pick in the loop below uses 8 as its
    // bound, so it must change with the length of this list.
    const std::vector<std::string> names = {"Alpha",          "Beta, Ltd.", "Caf\x82 Fund", "Delta  Income",
                                            "\x9b Cash",      "",           "Bal\x00", "\x01\x09\x1b\x7f"};
    for (int k = 1; k <= funds; ++k) {
        const std::string& name = names[static_cast<std::size_t>(pick(random, 8))];
        p->fundCount += 1;
        // Names get their fund's number as a suffix, which keeps repeated picks apart: "Alpha 3"
        // and "Alpha 7". The empty name goes without the suffix half the time, so a portfolio can
        // hold several funds with no name at all, and such funds must come back in the same
        // places.
        p->fund(k) = {name.empty() && pick(random, 2) == 0 ? name : name + " " + std::to_string(k),
                      screenkit::numberToText(static_cast<float>(k))};
    }
    // Sorted while there are no records yet, so the fund numbers drawn below already refer to the
    // final order. An import sorts the funds itself, and a portfolio saved unsorted would not come
    // back byte for byte.
    fundbook::sortFundsByName(*p);
    const std::vector<std::string> types = {"B", "S", "D", "F"};
    for (int d = 1; d <= records; ++d) {
        const int year = pick(random, 100);
        const int month = 1 + pick(random, 12);
        // Days stop at 28 so that the day exists in whichever month was drawn. The year is two
        // digits, 00 to 99, which takes in both centuries a record date can mean.
        const int day = 1 + pick(random, 28);
        char date[16];
        std::snprintf(date, sizeof date, "%02d %02d %02d", year, month, day);
        // Four of the twenty values replace the date by text that is no YY MM DD day: empty,
        // without blanks, with commas, and with control bytes. The last is built with an explicit
        // length of 5, since without it the string would end at its byte 0 and lose the two bytes
        // after it.
        const int oddDate = pick(random, 20);
        p->recordCount += 1;
        fundbook::TransactionRecord& r = p->record(d);
        r.fundNumber = static_cast<float>(1 + pick(random, funds));
        r.pricePerShare = anyFigure(random);
        r.shares = anyFigure(random);
        r.fees = pick(random, 2) == 0 ? 0.0f : anyFigure(random);
        r.cashDividends = pick(random, 3) == 0 ? anyFigure(random) : 0.0f;
        r.typeCode = types[static_cast<std::size_t>(pick(random, 4))];
        r.dateText = oddDate == 0   ? ""
                     : oddDate == 1 ? "920202"
                     : oddDate == 2 ? "1, 2, 3"
                     : oddDate == 3 ? std::string("92\x00\x01\x7f", 5)
                                    : date;
        // Computed after the other fields are filled, since the cost is derived from them. A
        // quarter of the records then get the neighbouring float towards zero. The import must
        // leave such a cost as given instead of recomputing it, or the round trip would change the
        // file. A cost of 0 stays 0, as nextafter towards itself does not move.
        const float cost = fundbook::recordCost(fundbook::bufferOf(r));
        r.bookCost = pick(random, 4) == 0 ? std::nextafter(cost, 0.0f) : cost;
    }
    return p;
}

// The tests use bare names such as NEW.FLD and some check that a file is absent or import without
// --replace, so they depend on starting in a folder without another test's files.
class DataIn : public testing_support::InTempFolder {};

}  // namespace

// For every sample and seeded random portfolios, import of export gives the same file,
// byte for byte, through CSV and through standard input.
TEST_F(DataIn, ImportOfExportGivesTheSameFile) {
    // Three fixed portfolios come first: the sample, the worked one, and one with a fund but no
    // records, where the export has no record rows to write.
    std::vector<std::string> files = {sampleFile(), fundbook::savePortfolio(*report_tests::workedPortfolio()),
                                      fundbook::savePortfolio(*report_tests::portfolioOf({"No records yet"}, {}))};
    // A fixed seed, so that the portfolio number in a failure's trace means the same portfolio on
    // the next run. The draws share one generator, so adding or reordering a draw changes the
    // portfolios that follow it.
    std::mt19937 random(20240607);
    for (int i = 0; i < 40; ++i) {
        // From 0 to 59 records and 1 to 30 funds; the zero case adds portfolios with several funds
        // and no records. The full-size portfolio is made separately after the loop, because
        // random sizes would hardly reach both limits.
        const int records = pick(random, 60);
        const int funds = 1 + pick(random, 30);
        files.push_back(fundbook::savePortfolio(*randomPortfolio(random, funds, records)));
    }
    files.push_back(fundbook::savePortfolio(*randomPortfolio(random, fundbook::MaxFunds, fundbook::MaxRecords)));
    // Whole numbers past a single's digits, which export writes with zeros after the
    // digits that count.
    const auto huge = randomPortfolio(random, 1, 1);
    // The fields go in file order: fund, price, shares, fees, dividends, book cost, type, date.
    // The nearest single to 1e17 is 99999998430674944, which export writes as 99999998 and nine
    // zeros. Price times shares is far beyond what a single can hold, and the stored cost of
    // -3.4e38 must still come back as it was given.
    huge->record(1) = {1, 3.4028231e38f, 1e17f, 16777220.0f, 0, -3.4e38f, "B", "99 12 31"};
    files.push_back(fundbook::savePortfolio(*huge));
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE("portfolio " + std::to_string(i));
        writeBytes("FROM.FLD", files[i]);
        const CommandRun exported = fundbookCli({"export", "FROM.FLD"});
        ASSERT_EQ(exported.status, 0) << exported.err;
        ASSERT_TRUE(testing_support::parseStrictCsv(exported.out).ok());
        // The exact text is checked for the last file alone, so the portfolio of huge figures must
        // remain the last one pushed.
        if (i + 1 == files.size()) {
            EXPECT_NE(exported.out.find(",340282300000000000000000000000000000000,99999998000000000,16777220,0,"
                                        "-340000000000000000000000000000000000000\r\n"),
                      std::string::npos)
                << exported.out;
        }
        writeBytes("FROM.CSV", exported.out);
        // Imports to a name of its own, so the comparison cannot be met by the input file left
        // untouched. --replace is needed from the second portfolio on, when TO.FLD is already
        // there.
        const CommandRun imported = fundbookCli({"import", "TO.FLD", "FROM.CSV", "--replace"});
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(readBytes("TO.FLD"), files[i]);

        // The exported text goes straight to the import without passing through a file, and the
        // result must match the same original.
        const CommandRun piped = fundbookCli({"import", "PIPED.FLD", "-", "--replace"}, exported.out);
        ASSERT_EQ(piped.status, 0) << piped.err;
        EXPECT_EQ(readBytes("PIPED.FLD"), files[i]);
    }
}

// A CSV that breaks a rule of the file is refused with its line, and nothing is written.
TEST_F(DataIn, ImportRefusesWhatTheFileCannotHoldWithTheLine) {
    const std::string header = "row,number,fund,type,date,price,shares,fees,cash_dividends,book_cost\r\n";
    const std::string fund = "fund,1,Alpha,,,,,,,\r\n";
    std::string thirtyOne = header;
    for (int k = 1; k <= 31; ++k) thirtyOne += "fund," + std::to_string(k) + ",F" + std::to_string(k) + ",,,,,,,\r\n";
    std::string thousandAndOne = header + fund;
    for (int d = 1; d <= 1001; ++d) thousandAndOne += "record,1,,F,92 01 01,0,0,1,0,1\r\n";
    struct Case {
        const char* what;
        std::string csv;
        std::string err;
    };
    // Each err is the message without its "fundbook: IN.CSV: " start, which the loop adds. Control
    // characters appear escaped in the expected text, a tab as \t and byte 1 as \x01. In the date
    // with byte 1 the literal is split in two, because a hex escape takes in the hex digits after
    // it. The musical note U+266A is how code page 437 pictures byte 13, a carriage return. The
    // 256 nines are one past the longest date text, and 40 nines exceed the largest single, about
    // 3.4E+38.
    const std::vector<Case> cases = {
        {"31 funds", thirtyOne, "line 32: more than 30 funds, the most a portfolio holds"},
        {"1,001 records", thousandAndOne, "line 1003: more than 1,000 records, the most a portfolio holds"},
        {"a type outside B, S, D and F", header + fund + "record,1,,X,92 01 01,1,1,0,0,1\r\n",
         "line 3: type \"X\" is none of B, S, D and F"},
        {"a date with a double quote", header + fund + "record,1,,B,\"92 \"\"01\"\" 01\",1,1,0,0,1\r\n",
         "line 3: date \"92 \"01\" 01\" is not a text the file can hold: it holds a double quote, which the file "
         "cannot keep"},
        {"a date longer than the entry takes", header + fund + "record,1,,B," + std::string(256, '9') + ",1,1,0,0,1\r\n",
         "line 3: date \"" + std::string(256, '9') +
             "\" is not a text the file can hold: it is longer than 255 characters"},
        {"a figure with a comma", header + fund + "record,1,,B,92 01 01,\"1,5\",1,0,0,1\r\n",
         "line 3: price \"1,5\" is not a figure (digits, at most one point between digits, a minus sign first)"},
        {"a figure with an exponent", header + fund + "record,1,,B,92 01 01,1,1e3,0,0,1\r\n",
         "line 3: shares \"1e3\" is not a figure (digits, at most one point between digits, a minus sign first)"},
        {"a figure beyond single precision", header + fund + "record,1,,B,92 01 01,1,1,0,0," + std::string(40, '9') +
                                                 "\r\n",
         "line 3: book_cost \"" + std::string(40, '9') +
             "\" is not a figure (digits, at most one point between digits, a minus sign first)"},
        {"a record of no fund", header + fund + "record,2,,B,92 01 01,1,1,0,0,1\r\n",
         "line 3: no fund numbered or named \"2\""},
        {"a fund out of order", header + "fund,2,Beta,,,,,,,\r\n", "line 2: fund number \"2\" where the funds so far "
                                                                   "make it 1"},
        {"a fund name with a tab", header + "fund,1,Al\tpha,,,,,,,\r\n",
         "line 2: fund \"Al\\tpha\" is not a text the file can hold: it holds a control character"},
        {"a fund name with a line break", header + "fund,1,\"Al\npha\",,,,,,,\r\n",
         "line 2: fund \"Al\\npha\" is not a text the file can hold: it holds a control character"},
        {"a fund name with a byte 0, shown whole", header + "fund,1,Bal" + std::string(1, '\0') + "anced,,,,,,,\r\n",
         "line 2: fund \"Bal\\x00anced\" is not a text the file can hold: it holds a control character"},
        {"a date with a control character", header + fund + "record,1,,B,92\x01" "01 01,1,1,0,0,1\r\n",
         "line 3: date \"92\\x0101 01\" is not a text the file can hold: it holds a control character"},
        {"the sign of a line end, which the file cannot keep", header + "fund,1,A\u266a,,,,,,,\r\n",
         "line 2: fund \"A\u266a\" is not a text the file can hold: it holds the sign of a line end or of the "
         "end-of-file byte, which the file cannot keep"},
        {"an ISO date that is no day", header + fund + "record,1,,B,2025-02-29,1,1,0,0,1\r\n",
         "line 3: date \"2025-02-29\" is not a real date from 1969-01-01 to 2068-12-31"},
        {"an ISO date past the years a record holds", header + fund + "record,1,,B,2069-01-01,1,1,0,0,1\r\n",
         "line 3: date \"2069-01-01\" is not a real date from 1969-01-01 to 2068-12-31"},
        {"a row of another kind", header + fund + "total,,,,,,,,,\r\n",
         "line 3: row \"total\" is none of all_records, fund and record"},
        {"a row too short", header + fund + "record,1\r\n", "line 3: 2 fields where the header has 10"},
        {"a row too long", header + fund + "record,1,,F,92 01 01,0,0,1,0,1,\r\n",
         "line 3: 11 fields where the header has 10"},
        {"a column missing", "row,number,fund\r\n", "line 1: column \"type\" missing"},
        {"an unknown column", "row,number,fund,colour\r\n", "line 1: unknown column \"colour\""},
        {"not CSV", header + "fund,1,\"Alpha\"x,,,,,,,\r\n", "line 2 is not CSV"},
        {"nothing", "", "no header row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("IN.CSV", c.csv);
        // Run without --replace, so a NEW.FLD left behind by one case would also make the next
        // case fail with the wrong message.
        const CommandRun cli = fundbookCli({"import", "NEW.FLD", "IN.CSV"});
        EXPECT_EQ(cli.status, 1);
        EXPECT_EQ(cli.err, "fundbook: IN.CSV: " + c.err + "\n");
        EXPECT_EQ(cli.out, "");
        EXPECT_FALSE(fs::exists("NEW.FLD"));
    }
    // A file that is there is replaced only when told to.
    writeBytes("OLD.FLD", sampleFile());
    // This CSV is valid, so the refusal can come from nothing but the existing OLD.FLD, whose
    // bytes must stay as they were.
    writeBytes("IN.CSV", header + fund);
    const CommandRun kept = fundbookCli({"import", "OLD.FLD", "IN.CSV"});
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.err, "fundbook: OLD.FLD: exists; --replace replaces it\n");
    EXPECT_EQ(readBytes("OLD.FLD"), sampleFile());
    // Funds by name, book costs left to the editor's arithmetic, figures left empty.
    writeBytes("IN.CSV", "row,fund,number,type,date,price,shares,fees,cash_dividends,book_cost\r\n"
                         "record,alpha,,S,92 02 02,12.5,-40,25,,\r\n"
                         "fund,Alpha,,,,,,,,\r\n");
    // "OLD" without an extension is taken as OLD.FLD, the file read back below.
    ASSERT_EQ(fundbookCli({"import", "OLD", "IN.CSV", "--replace"}).status, 0);
    // The file opens with the number of records, then the number of funds and the "All Records"
    // entry. The fund lines follow, then the records, and a 0x1A byte closes it.
    EXPECT_EQ(readBytes("OLD.FLD"),
              "1,1,\"All Records\",\"31\"\r\n\"Alpha\",\" 1\"\r\n1,12.5,-40,25,0,-475,\"S\",\"92 02 02\"\r\n\x1a");
}

// The same record typed into the editor's A)dd and given to add: the same file, and the
// same refusals.
TEST_F(DataIn, AddGivesTheFileTheRecordEditorGives) {
    // The fields hold what a user would type, unsigned and possibly empty; stored tells whether
    // both ways in are expected to keep the record.
    struct Case {
        const char* what;
        std::string fund, type, date, price, shares, fees, dividends;
        bool stored;
    };
    // Amounts are typed without a sign: the sale of 3.5 shares is entered as 3.5 in both places,
    // and turning it negative is left to the code under test. The lower-case "b" checks that the
    // letter case of the type does not matter.
    const std::vector<Case> cases = {
        {"a purchase", "1", "b", "92 02 02", "12.5", "40", "25", "", true},
        {"a sale, stored negative", "2", "S", "93 01 05", "10.25", "3.5", "", "", true},
        {"a cash dividend", "2", "D", "99 12 31", "", "", "", "125.5", true},
        {"a dividend in shares", "1", "D", "01 03 15", "14.6", "2.125", "", "", true},
        {"fees", "1", "F", "", "", "", "35", "", true},
        {"figures past seven digits", "1", "B", "05 06 07", "12345.678", "0.1234567", "0.015", "", true},
        {"a purchase without a price", "1", "B", "92 02 02", "", "40", "", "", false},
        {"fees with shares", "2", "F", "92 02 02", "", "1", "35", "", false},
        {"a sale with dividends", "1", "S", "92 02 02", "10", "1", "", "5", false},
    };
    // One starting portfolio serves both sides of every case. The editor works on a copy and the
    // command on a saved file, so cases do not build on each other.
    const Portfolio start = *report_tests::portfolioOf({"Alpha", "Beta"}, {{1, "B", "91 01 01", 10, 1, 0, 0, 10}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fund_editing::FundbookScreen s;
        s.portfolio() = start;
        // The editor opens at fund 1, so that fund needs no keys; for fund 2 the keys F, 2 and
        // Return choose it first.
        const std::string fundKeys = c.fund == "1" ? "" : "F" + c.fund + "\r";
        // The type is a single key without Return, while the date and the four figures each end
        // with one, even when left empty. The keys must follow the editor's order of entries. A
        // refused entry needs one Return more than a stored one before the run can end.
        s.t.backend.type(fundKeys + "A\r" + c.type + c.date + "\r" + c.price + "\r" + c.shares + "\r" + c.fees + "\r" +
                         c.dividends + "\r" + (c.stored ? "" : "\r"));
        s.runUntilKeysRunOut([](fundbook::FundbookState& st) { fundbook::editRecords(st); });
        // Makes sure the editor itself did what the case says. Without this, a script of keys that
        // went astray would leave both files unchanged and the comparison at the end could pass
        // for the wrong reason.
        ASSERT_EQ(s.portfolio().recordsHeld(), c.stored ? 2 : 1);

        writeBytes("BOOK.FLD", fundbook::savePortfolio(start));
        std::vector<std::string> args = {"add", "BOOK.FLD", "--fund", c.fund, "--type", c.type};
        const std::vector<std::pair<const char*, std::string>> options = {{"--date", c.date},
                                                                          {"--price", c.price},
                                                                          {"--shares", c.shares},
                                                                          {"--fees", c.fees},
                                                                          {"--dividends", c.dividends}};
        // An entry skipped in the editor becomes an option left out. Passing it with empty text
        // would be something else: add refuses an empty --date as a usage error.
        for (const auto& [option, value] : options)
            if (!value.empty()) args.insert(args.end(), {option, value});
        const CommandRun cli = fundbookCli(args);
        EXPECT_EQ(cli.status, c.stored ? 0 : 1) << cli.err;
        if (!c.stored) {
            EXPECT_TRUE(cli.err.starts_with("fundbook: BOOK.FLD: Check your entries. Data will not be saved. ("))
                << cli.err;
        }
        // For a refused record this also holds, as both sides are then still the starting
        // portfolio.
        EXPECT_EQ(readBytes("BOOK.FLD"), fundbook::savePortfolio(s.portfolio()));
    }
}

// A date is a day: YY MM DD, or the ISO form a ledger or a spreadsheet writes, stored
// as the record editor stores dates. An import takes other text as it stands.
TEST_F(DataIn, IsoDatesBecomeRecordDatesThroughAddAndImport) {
    writeBytes("BOOK.FLD", fundbook::savePortfolio(*report_tests::portfolioOf({"Alpha"}, {})));
    // The first and last days of the accepted range are here: 1969-01-01 is stored as "69 01 01"
    // and 2068-12-31 as "68 12 31", so two-digit years from 69 up mean the 1900s and those below
    // mean the 2000s. 2024 and 1992 are leap years, which makes their 29 February real.
    for (const char* date : {"2025-04-10", "1969-01-01", "2068-12-31", "2024-02-29", "92 02 29"}) {
        const CommandRun added =
            fundbookCli({"add", "BOOK.FLD", "--fund", "1", "--type", "F", "--fees", "1", "--date", date});
        EXPECT_EQ(added.status, 0) << added.err;
    }
    // "week-of-10" has ten characters with hyphens where an ISO date has them, and must be kept as
    // text because its other characters are not digits. "92 13 01" is kept although add refuses it
    // for having no such month. An empty date is stored empty.
    writeBytes("IN.CSV", "row,number,fund,type,date,price,shares,fees,cash_dividends,book_cost\r\n"
                         "fund,1,Alpha,,,,,,,\r\n"
                         "record,1,,F,2025-04-10,0,0,1,0,1\r\n"
                         "record,1,,F,next week,0,0,1,0,1\r\n"
                         "record,1,,F,92 13 01,0,0,1,0,1\r\n"
                         "record,1,,F,week-of-10,0,0,1,0,1\r\n"
                         "record,1,,F,,0,0,1,0,1\r\n");
    ASSERT_EQ(fundbookCli({"import", "NEW.FLD", "IN.CSV"}).status, 0);
    // The part the records share: fund 1, no price or shares, fees of 1, no dividends, and a cost
    // equal to the fees. What differs is the date that follows.
    const std::string records = "1,0,0,1,0,1,\"F\",\"";
    EXPECT_EQ(readBytes("BOOK.FLD"), "5,1,\"All Records\",\"31\"\r\n\"Alpha\",\" 1\"\r\n" + records + "25 04 10\"\r\n" +
                                         records + "69 01 01\"\r\n" + records + "68 12 31\"\r\n" + records +
                                         "24 02 29\"\r\n" + records + "92 02 29\"\r\n\x1a");
    EXPECT_EQ(readBytes("NEW.FLD"), "5,1,\"All Records\",\"31\"\r\n\"Alpha\",\" 1\"\r\n" + records + "25 04 10\"\r\n" +
                                        records + "next week\"\r\n" + records + "92 13 01\"\r\n" + records +
                                        "week-of-10\"\r\n" + records + "\"\r\n\x1a");
}

// A changed price, number of shares or fees changes the book cost as the record editor
// would; an empty cost is computed; the lines recomputed are named on standard error.
TEST_F(DataIn, ImportedBookCostsFollowTheirFigures) {
    writeBytes("IN.CSV", "row,number,fund,type,date,price,shares,fees,cash_dividends,book_cost\r\n"
                         "fund,1,Alpha,,,,,,,\r\n"
                         "record,1,,B,92 01 15,12.5,41.6667,0,0,500.0004\r\n"
                         "record,1,,B,92 01 16,12,41.6667,0,0,500.0004\r\n"
                         "record,1,,S,92 01 17,12,-10,5,0,\r\n"
                         "record,1,,B,92 01 18,12,10,1,0,120\r\n");
    const CommandRun imported = fundbookCli({"import", "NEW.FLD", "IN.CSV"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "NEW.FLD: 1 fund, 4 records\n");
    EXPECT_EQ(imported.err, "fundbook: IN.CSV: book cost computed from the figures, not as given, on lines 3, 6\n");
    EXPECT_EQ(readBytes("NEW.FLD"), "4,1,\"All Records\",\"31\"\r\n\"Alpha\",\" 1\"\r\n"
                                    "1,12.5,41.6667,0,0,520.8337,\"B\",\"92 01 15\"\r\n"
                                    "1,12,41.6667,0,0,500.0004,\"B\",\"92 01 16\"\r\n"
                                    "1,12,-10,5,0,-115,\"S\",\"92 01 17\"\r\n"
                                    "1,12,10,1,0,121,\"B\",\"92 01 18\"\r\n\x1a");
    // The sample's costs, from arithmetic of another order, stand.
    const CommandRun exported = fundbookCli({"export", "-"}, sampleFile());
    // An empty standard error shows that no cost was recomputed, and the byte comparison shows
    // that the stored ones came through unchanged.
    const CommandRun again = fundbookCli({"import", "SAMPLE.FLD", "-"}, exported.out);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(readBytes("SAMPLE.FLD"), sampleFile());
}

// An import puts the funds in the fund names' order, each record following its fund.
TEST_F(DataIn, ImportPutsTheFundsInNameOrder) {
    // The numbers in the CSV are those before sorting. Zeta moves from 1 to 3, Alpha from 2 to 1
    // and Mu from 3 to 2, and the records' fund numbers are changed to match. One record names its
    // fund instead of numbering it. The records themselves keep the order of the CSV.
    writeBytes("IN.CSV", "row,number,fund,type,date,price,shares,fees,cash_dividends,book_cost\r\n"
                         "fund,1,Zeta,,,,,,,\r\n"
                         "fund,2,Alpha,,,,,,,\r\n"
                         "fund,3,Mu,,,,,,,\r\n"
                         "record,1,,F,92 01 01,0,0,1,0,1\r\n"
                         "record,,Alpha,F,92 01 02,0,0,2,0,2\r\n"
                         "record,3,,F,92 01 03,0,0,3,0,3\r\n");
    ASSERT_EQ(fundbookCli({"import", "NEW.FLD", "IN.CSV"}).status, 0);
    EXPECT_EQ(readBytes("NEW.FLD"), "3,3,\"All Records\",\"31\"\r\n"
                                    "\"Alpha\",\" 1\"\r\n\"Mu\",\" 2\"\r\n\"Zeta\",\" 3\"\r\n"
                                    "3,0,0,1,0,1,\"F\",\"92 01 01\"\r\n"
                                    "1,0,0,2,0,2,\"F\",\"92 01 02\"\r\n"
                                    "2,0,0,3,0,3,\"F\",\"92 01 03\"\r\n\x1a");
    // Counting one record for each fund confirms that no record was left with its old number.
    const CommandRun funds = fundbookCli({"funds", "NEW.FLD", "--csv"});
    EXPECT_EQ(funds.out, "row,number,name,records\r\nfund,1,Alpha,1\r\nfund,2,Mu,1\r\nfund,3,Zeta,1\r\n");
}

TEST_F(DataIn, AddRefusesWhatTheEditorRefuses) {
    // Filled to exactly MaxRecords, so that one more valid record is the first that does not fit.
    auto full = report_tests::portfolioOf({"Alpha"}, {});
    for (int d = 1; d <= fundbook::MaxRecords; ++d) {
        full->recordCount += 1;
        full->record(d) = {1, 0, 0, 1, 0, 1, "F", "92 01 01"};
    }
    writeBytes("FULL.FLD", fundbook::savePortfolio(*full));
    writeBytes("BOOK.FLD", fundbook::savePortfolio(*report_tests::workedPortfolio()));
    // Ends the messages of wrong command lines, which exit with 2. Refusals that depend on the
    // portfolio or on the arithmetic exit with 1 and do not show the usage.
    const std::string usage = "; usage: fundbook add FILE.FLD --fund FUND --type T [--date \"YY MM DD\"] [--price P] "
                              "[--shares N] [--fees F] [--dividends D]\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Unlike the import, add takes no minus sign in a price. The two prices of 3 * 10^38 fail
    // differently: "3e38" is refused as text for its exponent, while the same number written out
    // fits a single, passes the reading, and overflows only when multiplied by 10 shares for the
    // book cost.
    std::vector<Case> cases = {
        {{"add", "FULL.FLD", "--fund", "1", "--type", "F", "--fees", "1"},
         1,
         "fundbook: FULL.FLD: Cannot add more records, limit is 1,000.\n"},
        {{"add", "BOOK.FLD", "--fund", "3", "--type", "F", "--fees", "1"},
         1,
         "fundbook: BOOK.FLD: no fund numbered or named \"3\"\n"},
        {{"add", "BOOK.FLD", "--fund", "1", "--type", "X"},
         2,
         "fundbook add: --type \"X\" is none of B, D, F and S" + usage},
        {{"add", "BOOK.FLD", "--fund", "1", "--type", "B", "--price", "-5", "--shares", "1"},
         2,
         "fundbook add: --price \"-5\" is not a figure (digits, at most one point between digits, at most about "
         "3.4E+38)" +
             usage},
        {{"add", "BOOK.FLD", "--fund", "1", "--type", "B", "--price", "3e38", "--shares", "10"},
         2,
         "fundbook add: --price \"3e38\" is not a figure (digits, at most one point between digits, at most about "
         "3.4E+38)" +
             usage},
        {{"add", "BOOK.FLD", "--fund", "1", "--type", "B", "--price", "300000000000000000000000000000000000000",
          "--shares", "10"},
         1,
         "fundbook: BOOK.FLD: arithmetic error (overflow) at the new record's book cost\n"},
        {{"add", "-", "--fund", "1", "--type", "F", "--fees", "1"},
         2,
         "fundbook add: a portfolio to write cannot be standard input" + usage},
    };
    // Anything but a day of YY MM DD or of YYYY-MM-DD within 1969 to 2068.
    for (const std::string date : {"92 \"01\" 01", "2025-04-", "1995 03 01", "92 13 01", "92 02 30", "next week",
                                   "2069-01-01", "1968-12-31", "2025-4-10", ""})
        cases.push_back({{"add", "BOOK.FLD", "--fund", "1", "--type", "B", "--date", date},
                         2,
                         "fundbook add: --date \"" + date +
                             "\" is not a date (YY MM DD with a real month and day, or YYYY-MM-DD from 1969 to 2068)" +
                             usage});
    // Taken once before the loop: since no case may change BOOK.FLD, the same bytes must be there
    // after each of them.
    const std::string before = readBytes("BOOK.FLD");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        const CommandRun cli = fundbookCli(c.args);
        EXPECT_EQ(cli.status, c.status);
        EXPECT_EQ(cli.err, c.err);
        EXPECT_EQ(readBytes("BOOK.FLD"), before);
    }
}

// A fund added on the command line is added as item 4's A)dd adds it, and funds lists it.
TEST_F(DataIn, AddFundGivesTheFileTheFundEditorGivesAndFundsListsIt) {
    fund_editing::FundbookScreen s;
    s.portfolio() = *report_tests::workedPortfolio();
    // The first A is the key for A)dd and the rest, "Aardvark Fund", is the name typed into the
    // entry.
    s.t.backend.type("AAardvark Fund\r");
    s.runUntilKeysRunOut([](fundbook::FundbookState& st) { fundbook::editFundNames(st); });
    writeBytes("BOOK.FLD", fundbook::savePortfolio(*report_tests::workedPortfolio()));
    const CommandRun added = fundbookCli({"add-fund", "BOOK.FLD", "--name", "Aardvark Fund"});
    EXPECT_EQ(added.status, 0) << added.err;
    // The new fund is reported as number 1, not 3, because its name sorts first. The two existing
    // funds move up to 2 and 3 and keep their 1 and 2 records, as the listings below show.
    EXPECT_EQ(added.out, "BOOK.FLD: fund 1 \"Aardvark Fund\" added\n");
    EXPECT_EQ(readBytes("BOOK.FLD"), fundbook::savePortfolio(s.portfolio()));

    EXPECT_EQ(
        fundbookCli({"funds", "BOOK.FLD"}).out,
        "FUND  RECORDS  NAME\n   1        0  Aardvark Fund\n   2        1  Alpha Growth\n   3        2  Beta Income\n");
    EXPECT_EQ(fundbookCli({"funds", "BOOK.FLD", "--csv"}).out,
              "row,number,name,records\r\nfund,1,Aardvark Fund,0\r\nfund,2,Alpha Growth,1\r\nfund,3,Beta Income,2\r\n");
    // A new file starts as the program starts.
    ASSERT_EQ(fundbookCli({"add-fund", "NEW", "--name", "Only Fund"}).status, 0);
    EXPECT_EQ(readBytes("NEW.FLD"), fundbook::savePortfolio(*report_tests::portfolioOf({"Only Fund"}, {})));
}

// Wherever a command takes a fund, its number or its name in any letter case will do.
TEST_F(DataIn, AFundIsNamedByNumberOrByNameInAnyCase) {
    writeBytes("SAMPLE.FLD", sampleFile());
    // The same mix of numbers and names in odd letter case is used in a prices file, which has to
    // match funds the way --fund does.
    writeBytes("PRICES.CSV", "fund,price\r\n1,11.45\r\ncanadian equity fund,28.15\r\nGLOBAL GROWTH FUND,14.60\r\n"
                             "Money Market Fund,10.00\r\n");
    const CommandRun byName = fundbookCli({"transactions", "SAMPLE.FLD", "--fund", "Global Growth Fund", "--csv"});
    ASSERT_EQ(byName.status, 0) << byName.err;
    // A leading zero is accepted, so "03" means fund 3. The report found by the full name is the
    // yardstick for the others.
    for (const char* fund : {"3", "03", "global growth fund", "GLOBAL GROWTH FUND"}) {
        SCOPED_TRACE(fund);
        EXPECT_EQ(fundbookCli({"transactions", "SAMPLE.FLD", "--fund", fund, "--csv"}).out, byName.out);
    }
    // The sample has four funds, so 0 and 5 lie just outside the range. "Global" is only the start
    // of a name, which is not enough. "-1" is read as the option's value and looked up like the
    // rest.
    for (const char* fund : {"0", "5", "Global", "-1"}) {
        SCOPED_TRACE(fund);
        const CommandRun none = fundbookCli({"transactions", "SAMPLE.FLD", "--fund", fund});
        EXPECT_EQ(none.status, 1);
        EXPECT_EQ(none.err, "fundbook: SAMPLE.FLD: no fund numbered or named \"" + std::string(fund) + "\"\n");
    }
    // Letter case ignored for the letters code page 437 has in both cases; a refused name
    // whose line break or byte 0 would cut the message is shown escaped.
    writeBytes("ACCENTS.FLD", fundbook::savePortfolio(*report_tests::portfolioOf(
                                  {"Caisse \x90pargne", "\x80" "a \xe4 \xe8"}, {{1, "F", "92 01 01", 0, 0, 1, 0, 1}})));
    // The arguments are UTF-8 while the file holds code page 437, so a name is matched across both
    // encodings. In the file, 0x90 is a capital E with acute, 0x80 a capital C with cedilla, 0xE4
    // a capital sigma and 0xE8 a capital phi. The arguments use the small forms of these as well
    // as a capital one.
    for (const auto& [fund, number] : std::vector<std::pair<std::string, std::string>>{
             {"caisse \u00e9pargne", "1"}, {"CAISSE \u00c9PARGNE", "1"}, {"\u00e7A \u03c3 \u03c6", "2"}}) {
        SCOPED_TRACE(fund);
        const CommandRun added = fundbookCli({"add", "ACCENTS.FLD", "--fund", fund, "--type", "F", "--fees", "1"});
        EXPECT_EQ(added.status, 0) << added.err;
        EXPECT_NE(added.out.find("added to fund " + number), std::string::npos) << added.out;
    }
    // The second name is built with its length, 7, so that it does not end at the byte 0. Its
    // fourth character, at index 3, tells which escape the message must show.
    for (const std::string& fund : {std::string("Glo\nbal"), std::string("Glo\0bal", 7)}) {
        const CommandRun none = fundbookCli({"transactions", "SAMPLE.FLD", "--fund", fund});
        EXPECT_EQ(none.err, "fundbook: SAMPLE.FLD: no fund numbered or named \"Glo" +
                                std::string(fund[3] == '\n' ? "\\n" : "\\x00") + "bal\"\n");
    }
    writeBytes("NUL.CSV", "fund,price\r\n1,11.45\r\nBal" + std::string(1, '\0') + "anced,x\r\n");
    EXPECT_EQ(fundbookCli({"value", "SAMPLE.FLD", "--prices", "NUL.CSV"}).err,
              "fundbook: NUL.CSV: line 3: price \"x\" is not a figure the price entry takes (digits and a point)\n");
    // Here the byte 0 is inside the figure. Cut there, the text would read as a good price of 1;
    // instead the line is refused and the whole figure shown, with the byte as \x00.
    writeBytes("NUL.CSV",
               "fund,price\r\n1,11.45\r\n2,28.15\r\n3,14.60\r\n4,10\r\n1,1" + std::string(1, '\0') + "2\r\n");
    EXPECT_EQ(fundbookCli({"value", "SAMPLE.FLD", "--prices", "NUL.CSV"}).err,
              "fundbook: NUL.CSV: line 6: price \"1\\x002\" is not a figure the price entry takes (digits and a "
              "point)\n");

    // "--help" as the fund's value is a fund's name, not a question.
    const CommandRun help = fundbookCli({"transactions", "SAMPLE.FLD", "--fund", "--help"});
    // Status 1 with a message about the fund shows that the lookup took place instead of the help
    // being printed with success.
    EXPECT_EQ(help.status, 1);
    EXPECT_EQ(help.err, "fundbook: SAMPLE.FLD: no fund numbered or named \"--help\"\n");

    // value --fund: the fund's own row, and its totals.
    const auto whole = testing_support::parseStrictCsv(fundbookCli({"value", "SAMPLE.FLD", "--prices", "PRICES.CSV",
                                                                    "--csv"}).out);
    const CommandRun one = fundbookCli({"value", "SAMPLE.FLD", "--prices", "PRICES.CSV", "--fund", "canadian equity "
                                                                                                   "fund", "--csv"});
    ASSERT_EQ(one.status, 0) << one.err;
    const auto part = testing_support::parseStrictCsv(one.out);
    // The header, the fund's row and the totals. In the full report the header is index 0 and fund
    // 1 is index 1, so the second fund's row is index 2 there and index 1 here.
    ASSERT_EQ(part.records.size(), 3u);
    EXPECT_EQ(part.records[1], whole.records[2]);
    // With one fund the totals are that fund's own figures: 274.7996 shares at 28.15 make 7735.61,
    // less the cost of 4855.94 leaves a gain of 2879.67, which is 59.3 percent of the cost.
    EXPECT_EQ(part.records[2], (std::vector<std::string>{"total", "", "274.7996", "4855.94", "", "7735.61", "2879.67",
                                                         "59.3"}));
    // One fund's report needs that fund's price only.
    writeBytes("ONE.CSV", "Canadian Equity Fund,28.15\r\n");
    // This prices file has no header and a single line. Giving the fund as 2 instead of by name
    // must not change the output either.
    EXPECT_EQ(fundbookCli({"value", "SAMPLE.FLD", "--prices", "ONE.CSV", "--fund", "2", "--csv"}).out, one.out);
}

// A prices file's first line is a header only when it names no fund of the portfolio.
TEST_F(DataIn, AMistypedFirstPriceIsAnErrorNotAHeader) {
    writeBytes("BOOK.FLD", fundbook::savePortfolio(*report_tests::workedPortfolio()));
    struct Case {
        std::string firstLine;
        std::string err;
    };
    // An empty err means that the command succeeds. The first four lines name a fund of the
    // portfolio, in one case in lower case, so their bad figures are reported and not skipped as a
    // heading. "fund,price" names none and is skipped. A figure must start with a digit, which is
    // why ".5" is refused.
    const std::vector<Case> cases = {
        {"Alpha Growth,abc", "line 1: price \"abc\" is not a figure the price entry takes (digits and a point)"},
        {"Alpha Growth,$11.45", "line 1: price \"$11.45\" is not a figure the price entry takes (digits and a point)"},
        {"Alpha Growth,-11.45", "line 1: price \"-11.45\" is not a figure the price entry takes (digits and a point)"},
        {"alpha growth,.5", "line 1: price \".5\" is not a figure the price entry takes (digits and a point)"},
        {"fund,price", ""},
        {"Alpha Growth,12", ""},
        {"1,12", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        // A first line containing "12" is itself Alpha Growth's price. For the others that price
        // is put on the next line, so both funds are priced and nothing but the first line can
        // make the command fail. New cases with a bad figure must therefore not contain "12".
        const bool firstIsPrice = c.firstLine.find("12") != std::string::npos;
        writeBytes("PRICES.CSV",
                   c.firstLine + "\r\n" + (firstIsPrice ? "" : "Alpha Growth,12\r\n") + "Beta Income,25\r\n");
        const CommandRun cli = fundbookCli({"value", "BOOK.FLD", "--prices", "PRICES.CSV", "--csv"});
        EXPECT_EQ(cli.status, c.err.empty() ? 0 : 1);
        EXPECT_EQ(cli.err, c.err.empty() ? "" : "fundbook: PRICES.CSV: " + c.err + "\n");
    }
}

// "-" is standard input for the portfolio, the prices and the import.
TEST_F(DataIn, ADashReadsStandardInput) {
    const std::string sample = sampleFile();
    writeBytes("SAMPLE.FLD", sample);
    const std::string prices =
        "Balanced Income Fund,11.45\r\nCanadian Equity Fund,28.15\r\nGlobal Growth Fund,14.60\r\n"
        "Money Market Fund,10.00\r\n";
    writeBytes("PRICES.CSV", prices);
    // The run with both names given as files is the yardstick; replacing either one by "-" must
    // give the same report.
    const CommandRun fromFiles = fundbookCli({"value", "SAMPLE.FLD", "--prices", "PRICES.CSV"});
    ASSERT_EQ(fromFiles.status, 0) << fromFiles.err;
    EXPECT_EQ(fundbookCli({"value", "-", "--prices", "PRICES.CSV"}, sample).out, fromFiles.out);
    EXPECT_EQ(fundbookCli({"value", "SAMPLE.FLD", "--prices", "-"}, prices).out, fromFiles.out);
    EXPECT_EQ(fundbookCli({"transactions", "-", "--fund", "2"}, sample).out,
              fundbookCli({"transactions", "SAMPLE.FLD", "--fund", "2"}).out);
    EXPECT_EQ(fundbookCli({"funds", "-"}, sample).out, fundbookCli({"funds", "SAMPLE.FLD"}).out);

    // Standard input can be read through only once, so asking for it twice is refused as a wrong
    // command line, with status 2.
    const CommandRun both = fundbookCli({"value", "-", "--prices", "-"}, sample);
    EXPECT_EQ(both.status, 2);
    EXPECT_TRUE(both.err.starts_with("fundbook value: the portfolio and the prices cannot both be standard input;"));
    // The first 40 bytes of a good file stand for one cut short. The message says "standard input"
    // where it would otherwise give the file's name.
    const CommandRun damaged = fundbookCli({"funds", "-"}, sample.substr(0, 40));
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err, "fundbook: standard input: not a portfolio file, or damaged\n");
    // One byte over the limit. The blanks are no portfolio either, so getting the message about
    // size shows that the length is judged before the contents.
    const CommandRun tooLarge = fundbookCli({"funds", "-"}, std::string(fundbook::LargestPortfolioFile + 1, ' '));
    EXPECT_EQ(tooLarge.status, 1);
    EXPECT_EQ(tooLarge.err, "fundbook: standard input: larger than such a file can be\n");
}

// Records across 2000 sorted on the command line end in date order and give the report
// of the same records typed in that order.
TEST_F(DataIn, SortPutsTheNineteenNinetiesBeforeTwoThousand) {
    // Compared as plain text, "01 03 15" would come before "98 06 30"; the order wanted here reads
    // 01 as 2001. The costs agree with the figures: 10 * 100 = 1000, 15 * -50 = -750 and 20 * 100
    // = 2000.
    const auto typedInOrder = report_tests::portfolioOf(
        {"Alpha"}, {{1, "B", "98 06 30", 10, 100, 0, 0, 1000},
                    {1, "S", "99 12 31", 15, -50, 0, 0, -750},
                    {1, "B", "01 03 15", 20, 100, 0, 0, 2000}});
    const auto shuffled = report_tests::portfolioOf(
        {"Alpha"}, {{1, "B", "01 03 15", 20, 100, 0, 0, 2000},
                    {1, "S", "99 12 31", 15, -50, 0, 0, -750},
                    {1, "B", "98 06 30", 10, 100, 0, 0, 1000}});
    writeBytes("ORDER.FLD", fundbook::savePortfolio(*typedInOrder));
    writeBytes("BOOK.FLD", fundbook::savePortfolio(*shuffled));
    const CommandRun sorted = fundbookCli({"sort", "BOOK.FLD"});
    EXPECT_EQ(sorted.status, 0) << sorted.err;
    EXPECT_EQ(sorted.out, "BOOK.FLD: 3 records in date order\n");
    EXPECT_EQ(readBytes("BOOK.FLD"), readBytes("ORDER.FLD"));
    // The order of records matters to the report because the sale lies between two purchases at
    // different prices, so the reports are compared as well as the files.
    EXPECT_EQ(fundbookCli({"transactions", "BOOK.FLD", "--fund", "1", "--price", "25"}).out,
              fundbookCli({"transactions", "ORDER.FLD", "--fund", "1", "--price", "25"}).out);
}

// Every command that gives CSV gives the same table as one strict JSON document.
TEST_F(DataIn, JsonHoldsTheRowsAndFiguresOfTheCsv) {
    writeBytes("SAMPLE.FLD", sampleFile());
    writeBytes("PRICES.CSV", "Balanced Income Fund,11.45\r\nCanadian Equity Fund,28.15\r\nGlobal Growth Fund,14.60\r\n"
                             "Money Market Fund,10.00\r\n");
    // A fund without records makes the transactions table empty, the case handled apart in the
    // loop below.
    writeBytes("EMPTY.FLD", fundbook::savePortfolio(*report_tests::portfolioOf({"Nothing yet"}, {})));
    const std::vector<std::vector<std::string>> commands = {
        {"transactions", "SAMPLE.FLD"},
        {"transactions", "SAMPLE.FLD", "--fund", "3", "--price", "14.60"},
        {"value", "SAMPLE.FLD", "--prices", "PRICES.CSV"},
        {"funds", "SAMPLE.FLD"},
        {"export", "SAMPLE.FLD"},
        {"transactions", "EMPTY.FLD"},
    };
    // Taken by value, since the loop changes the arguments. The format option is added last and
    // then overwritten in place, so the two runs differ in that one argument.
    for (std::vector<std::string> args : commands) {
        SCOPED_TRACE(args[0] + " " + args.back());
        args.push_back("--csv");
        const CommandRun csv = fundbookCli(args);
        args.back() = "--json";
        const CommandRun json = fundbookCli(args);
        ASSERT_EQ(json.status, 0) << json.err;
        const auto table = testing_support::parseJsonTable(json.out);
        ASSERT_TRUE(table.ok()) << table.error << "\n" << json.out;
        const auto rows = testing_support::parseStrictCsv(csv.out);
        ASSERT_TRUE(rows.ok());
        // With no rows, the CSV must consist of its header alone. The column names are not
        // compared in this case.
        if (table.rows.empty()) {
            EXPECT_EQ(rows.records.size(), 1u);
            continue;
        }
        EXPECT_EQ(table.columns, rows.records.front());
        // The CSV's records after its header must equal the JSON rows as text, field by field, so
        // both formats have to write a figure with the same digits.
        EXPECT_EQ(table.rows, std::vector<std::vector<std::string>>(rows.records.begin() + 1, rows.records.end()));
        // The first column names the row; figures are numbers.
        for (const std::string& kinds : table.kinds) EXPECT_EQ(kinds[0], 's');
    }
    const auto exported = testing_support::parseJsonTable(fundbookCli({"export", "SAMPLE.FLD", "--json"}).out);
    // Requires at least six rows, which is more than the sample's four funds can account for,
    // before the last one is examined.
    ASSERT_GT(exported.kinds.size(), 5u);
    // One letter for each of the ten export columns, s for text and n for a number: row, number,
    // fund, type and date, then price, shares, fees, dividends and book cost. The date is text,
    // while the fund's number is a number.
    EXPECT_EQ(exported.kinds.back(), "snsssnnnnn");
}
