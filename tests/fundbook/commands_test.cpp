// fundbook's commands against its screens: the same file and the same typed figures
// give the same figures, to the cent, on the scripted screen and on the command line.
#include "fundbook/commands.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "calc/portfolio_builder.h"
#include "fundbook/current_value_report.h"
#include "fundbook/holdings.h"
#include "fundbook/portfolio_file.h"
#include "fundbook/transactions_report.h"
#include "screenkit/screens/number_field.h"
#include "screenkit/text/cp437.h"
#include "screenkit/text/table_writer.h"
#include "screenkit/text/number_text.h"
#include "support/command_run.h"
#include "support/page_recorder.h"
#include "support/scripted.h"
#include "support/strict_csv.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using fundbook::AllRecordsFund;
using fundbook::fundbookCommandLine;
using fundbook::Portfolio;
using screenkit::ReturnToMainMenu;
using testing_support::CommandRun;
using testing_support::figuresIn;
using testing_support::Page;
using testing_support::pick;
using testing_support::runCommand;
using testing_support::typed;

namespace {

// One table row: its kind, then its figures as plain decimals.
using Row = std::vector<std::string>;

// The table rows of a report's pages (rows 6 to 24), told apart as the CSV does.
std::vector<Row> screenRows(const std::vector<Page>& pages, std::size_t figuresOfTableRow, const char* tableRow) {
    // A row is kept only when it can be told apart, so headings and empty lines drop out. The rows
    // keep the order of the pages, and expectSameViews compares them with csvRows one by one, so a
    // row missing on either side fails the comparison.
    std::vector<Row> rows;
    for (const Page& page : pages) {
        for (int r = 6; r <= 24; ++r) {
            const std::string& line = page[static_cast<std::size_t>(r - 1)];
            const std::vector<std::string> figures = figuresIn(line);
            std::string kind;
            // The summary lines are known by their opening words and a table row only by its count
            // of figures: 5 for a transactions record, 6 for a fund. A change to these words on
            // the screen would drop the line here without a message and show up as a missing row.
            if (line.starts_with(" TOTALS:")) kind = "total";
            else if (line.starts_with(" AVERAGE BOOK COST")) kind = "average";
            else if (line.starts_with(" PRICE =")) kind = "value";
            else if (figures.size() == figuresOfTableRow) kind = tableRow;
            else continue;
            Row row = {kind};
            row.insert(row.end(), figures.begin(), figures.end());
            rows.push_back(row);
        }
    }
    return rows;
}

// The same rows from the CSV, with the columns the screen shows for each kind.
std::vector<Row> csvRows(const std::string& bytes, const std::map<std::string, std::vector<std::size_t>>& columns) {
    // The figures stay text and are compared as text, so the CSV must give the same decimals as
    // the screen, not merely an equal number.
    const auto csv = testing_support::parseStrictCsv(bytes);
    EXPECT_TRUE(csv.ok()) << csv.error;
    std::vector<Row> rows;
    // Record 0 holds the column names and is passed over.
    for (std::size_t i = 1; i < csv.records.size(); ++i) {
        const auto& record = csv.records[i];
        Row row = {record[0]};
        // A kind of row without an entry in the map makes at() throw, so a new kind in the CSV
        // fails the test instead of being left out of it.
        for (std::size_t column : columns.at(record[0])) row.push_back(record[column]);
        rows.push_back(row);
    }
    return rows;
}

// Columns are counted from 0, the row's kind being column 0. The length of each list is the number
// of figures the screen shows on such a line: the five of a record are the 5 that the transactions
// test passes to expectSameViews.
const std::map<std::string, std::vector<std::size_t>> TransactionsColumns = {
    {"record", {5, 6, 7, 8, 9}}, {"total", {6, 9}}, {"average", {10}}, {"value", {5, 11, 12, 13}}};
// The totals leave out column 4, the price, which is empty in a totals row:
// "total,,100.0000,1000.00,,1200.00,200.00,20.0" gives five figures against a fund's six.
const std::map<std::string, std::vector<std::size_t>> ValueColumns = {{"fund", {2, 3, 4, 5, 6, 7}},
                                                                      {"total", {2, 3, 5, 6, 7}}};

// A report run on the scripted screen with the printout on and no header.
struct ScreenRun {
    // The console must be declared before the state, because members are built in the order of
    // declaration and the state is built on t.console.
    testing_support::RecordedConsole t;
    fundbook::FundbookState state{t.console};
    bool abandoned = false;

    explicit ScreenRun(const Portfolio& portfolio) {
        state.useTextColors();
        // The portfolio is copied in, so whatever a report does to its state leaves the caller's
        // portfolio as it was.
        state.portfolio = portfolio;
        state.printoutOn = 1;
    }
    template <typename Report>
    void run(const std::string& keys, Report report) {
        // All the keys are queued before the report starts, since it runs to its end within this
        // call and nobody can type in between. The callers therefore work out beforehand how many
        // questions and page stops there will be.
        t.backend.type(keys);
        try {
            report(state);
        } catch (const ReturnToMainMenu&) {
            // A report that gives up leaves by this exception. It is recorded here and not passed
            // on, so that expectSameViews can ask the command line for exit status 1 in the same
            // case.
            abandoned = true;
        }
    }
    // The printer's lines after the header, in UTF-8, without the empty lines at the end.
    std::string printout() const {
        std::vector<std::string> lines = t.backend.printerLines();
        // The first two lines are the header. The min keeps the erase within bounds when a report
        // printed fewer than two lines.
        lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(2, lines.size()));
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        std::string text;
        // The printer's lines are in code page 437 and the command writes UTF-8, so the two can be
        // compared only after this conversion.
        for (const std::string& line : lines) text += screenkit::cp437ToUtf8(line) + "\n";
        return text;
    }
};

// One portfolio with the answers for both reports. The prices need an entry for each fund, because
// the current value test reads prices[k - 1] for every fund k.
struct Case {
    std::string label;
    std::unique_ptr<Portfolio> portfolio;
    int fund = AllRecordsFund;       // for the transactions report
    std::string price;               // typed at its current value question; empty: Enter
    std::vector<std::string> prices;  // for the current value report, fund by fund
};

// A text that is no figure counts as 0, so a bad text would not be noticed here; the callers pass
// only texts made by typed().
float figure(const std::string& text) { return screenkit::figureFromText(text, false).value_or(0); }

// A portfolio entered through the record editor's own arithmetic and rules.
std::unique_ptr<Portfolio> randomPortfolio(std::mt19937& random, int funds, int records) {
    // The editor's state cannot be built without a console, though no key is typed on it here.
    testing_support::ScriptedConsole t;
    auto editor = std::make_unique<fundbook::FundbookState>(t.console);
    Portfolio& p = editor->portfolio;
    for (int k = 1; k <= funds; ++k) {
        // The count goes up before the fund is filled in, so that fund k is already one of the
        // portfolio's funds when it is written.
        p.fundCount += 1;
        // Every third name holds a comma, as in "C Fund, Ltd.", so the price files and the
        // reports' CSV have to quote it.
        p.fund(k).name = std::string(1, static_cast<char>('A' + k - 1)) + " Fund" + (k % 3 == 0 ? ", Ltd." : "");
        p.fund(k).numberText = " " + std::to_string(k);
    }
    // The loop counts the records stored, not the attempts: an attempt that the editor's rules
    // refuse is drawn again, so the portfolio ends with exactly the number asked for.
    while (p.recordsHeld() < records) {
        fundbook::RecordBuffer& b = p.recordBuffer;
        b = {};
        const int kind = pick(random, 20);
        // Of the 20 values, 11 give a purchase, 3 a sale, 4 a dividend and 2 a fee.
        b.typeCode = kind < 11 ? "B" : kind < 14 ? "S" : kind < 18 ? "D" : "F";
        // About half of the dividends are paid in cash and carry an amount; the others carry a
        // price and shares. The second draw happens for dividends only, so changing this condition
        // shifts all the random figures after it.
        const bool cashDividend = b.typeCode == "D" && pick(random, 2) == 0;
        // Within what the screen's pictures show whole, so that every figure can be read back.
        if (b.typeCode != "F" && !cashDividend) {
            b.pricePerShare = figure(typed(random, 10, 99, 4));
            b.shares = figure(typed(random, 1, b.typeCode == "B" ? 999 : 9, 4));
        }
        // Dividends in shares have no fees. A fee record draws from 1 upwards, not from 0, since
        // the fee is its only figure.
        if (b.typeCode != "D" || cashDividend) b.fees = figure(typed(random, b.typeCode == "F" ? 1 : 0, 59, 2));
        if (cashDividend) b.cashDividends = figure(typed(random, 1, 299, 2));
        // Days stop at 28 so that each of them exists in every month, February included.
        const int day = 1 + pick(random, 28);
        const int month = 1 + pick(random, 12);
        const int year = 90 + pick(random, 10);
        char date[16];
        // Two digits each for year, month and day, as in "92 02 01".
        std::snprintf(date, sizeof date, "%02d %02d %02d", year, month, day);
        b.dateText = date;
        // The book cost is worked out from the entries before the record is checked and stored, so
        // the stored record carries the editor's own figure and not one computed by the test.
        fundbook::computeRecordBookCost(*editor);
        if (!fundbook::recordEntriesFitType(b)) continue;
        // The count goes up first, because recordsHeld() then names the new record's place. The
        // fund number is written last, after storeBuffer has filled that place.
        p.recordCount += 1;
        fundbook::storeBuffer(b, p.record(p.recordsHeld()));
        p.record(p.recordsHeld()).fundNumber = static_cast<float>(1 + pick(random, funds));
    }
    // The portfolio is a member of the editor's state, which ends with this function, so a copy is
    // handed out.
    return std::make_unique<Portfolio>(p);
}

std::vector<Case> cases() {
    std::vector<Case> all;
    auto add = [&all](std::string label, const Portfolio& p, int fund, std::string price,
                      std::vector<std::string> prices) {
        // Each case gets its own copy, which lets several cases be made from one portfolio.
        all.push_back({std::move(label), std::make_unique<Portfolio>(p), fund, std::move(price), std::move(prices)});
    };
    const auto worked = report_tests::workedPortfolio();
    add("worked case, fund A at 12", *worked, 1, "12", {"12", "25"});
    // The prices of 0 and 1.5 take the current value report through a fund that is held but worth
    // nothing, while fund B is sold out.
    add("worked case, fund B at 30", *worked, 2, "30", {"0", "1.5"});
    add("worked case, all records", *worked, AllRecordsFund, "", {"12", "25"});

    // Read as bytes: the file format has its own line ends and an end-of-file byte, which a text
    // mode could change or stop at.
    std::ifstream in(fs::path(NESTEGG_SOURCE_DATADIR) / "samples" / "SAMPLE.FLD", std::ios::binary);
    const std::string sample{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto samplePortfolio = std::make_unique<Portfolio>();
    EXPECT_TRUE(fundbook::loadPortfolio(sample, *samplePortfolio));
    const std::vector<std::string> guidePrices = {"11.45", "28.15", "14.60", "10.00"};
    for (int k = 1; k <= 4; ++k)
        add("sample, fund " + std::to_string(k), *samplePortfolio, k, guidePrices[static_cast<std::size_t>(k - 1)],
            guidePrices);
    add("sample, all records", *samplePortfolio, AllRecordsFund, "", guidePrices);

    // A fixed seed repeats the engine's numbers on every run, so a failure named "random portfolio
    // 17" can be found again. One draw more or less anywhere changes all the portfolios after it.
    std::mt19937 random(1234567);
    for (int i = 0; i < 40; ++i) {
        const int funds = 1 + pick(random, 8);
        const auto p = randomPortfolio(random, funds, 1 + pick(random, 35));
        std::vector<std::string> prices;
        for (int k = 0; k < funds; ++k) prices.push_back(typed(random, 10, 99, 4));
        // About one case in four asks for all records. Only a single fund can be valued, so those
        // cases have no price, and about one in five of the others leaves the question unanswered.
        const int fund = pick(random, 4) == 0 ? AllRecordsFund : 1 + pick(random, funds);
        const std::string price = fund == AllRecordsFund || pick(random, 5) == 0 ? "" : typed(random, 10, 99, 2);
        add("random portfolio " + std::to_string(i), *p, fund, price, prices);
    }
    return all;
}

// A printout line wider than the screen is cut at its edge: its figures cannot be read there.
bool fitsTheScreen(const std::string& printout) {
    std::size_t start = 0;
    // Exactly 80 still fits. The length is in bytes, so a character of several UTF-8 bytes counts
    // for more than its one column; such a line can at worst leave a comparison out, never let a
    // cut line in.
    for (std::size_t end; (end = printout.find('\n', start)) != std::string::npos; start = end + 1)
        if (end - start > 80) return false;
    return true;
}

int recordsOf(const Portfolio& p, int fund) {
    int count = 0;
    // Records are numbered from 1, and their fund number is a float, hence the conversion of the
    // int.
    for (int d = 1; d <= p.recordsHeld(); ++d)
        if (fund == AllRecordsFund || p.record(d).fundNumber == static_cast<float>(fund)) ++count;
    return count;
}

class FundbookCommands : public testing_support::InTempFolder {
protected:
    void writePortfolio(const std::string& name, const Portfolio& portfolio) {
        writeBytes(name, fundbook::savePortfolio(portfolio));
    }
    // The case's portfolio in CASE.FLD, and as the screens get it from that file.
    static std::unique_ptr<Portfolio> caseFile(const Portfolio& portfolio) {
        // Saving and loading again gives the screens the figures as the file's text holds them,
        // the same that the commands read, so a difference between the views cannot come from the
        // file format.
        const std::string bytes = fundbook::savePortfolio(portfolio);
        writeBytes("CASE.FLD", bytes);
        auto loaded = std::make_unique<Portfolio>();
        EXPECT_TRUE(fundbook::loadPortfolio(bytes, *loaded));
        return loaded;
    }
    // Both failed alike, or the text is the printer's and, where the screen shows every
    // line whole, the CSV's figures are the screen's.
    void expectSameViews(const CommandRun& text, const CommandRun& csv, const ScreenRun& screen,
                         const std::map<std::string, std::vector<std::size_t>>& columns, std::size_t tableFigures,
                         const char* tableRow) {
        // A failed ASSERT leaves only this function; the calling test goes on with its next case.
        ASSERT_EQ(csv.status, screen.abandoned ? 1 : 0) << csv.err;
        if (screen.abandoned) return;
        // This holds for wide lines as well, since the printer does not cut them; only the
        // comparison with the screen has to stop at its edge.
        EXPECT_EQ(text.out, screen.printout());
        if (!fitsTheScreen(text.out)) return;
        // Counted only when the figures are really compared, after the abandoned and the too wide
        // cases have left.
        ++compared;
        EXPECT_EQ(csvRows(csv.out, columns), screenRows(screen.t.pages(6), tableFigures, tableRow));
    }
    // Both tests check this at their end, so they cannot pass by skipping nearly everything. It
    // starts at 0 for each test, because each runs on a new fixture.
    int compared = 0;
};

}  // namespace

TEST_F(FundbookCommands, TransactionsOnTheCommandLineAgreeWithTheScreenAndThePrinter) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.label);
        const auto loaded = caseFile(*c.portfolio);

        std::vector<std::string> args = {"transactions", "CASE.FLD"};
        if (c.fund != AllRecordsFund) {
            // The name in the file is in code page 437, while the command line takes UTF-8.
            args.insert(args.end(), {"--fund", screenkit::cp437ToUtf8(loaded->fund(c.fund).name)});
            if (!c.price.empty()) args.insert(args.end(), {"--price", c.price});
        }
        const CommandRun text = runCommand(fundbookCommandLine(), args);
        // The CSV run has the same arguments as the text run and this one more, so the two differ
        // in nothing but the format.
        args.push_back("--csv");
        const CommandRun csv = runCommand(fundbookCommandLine(), args);

        auto screen = std::make_unique<ScreenRun>(*loaded);
        // What --fund says on the command line the screen report takes from the state.
        screen->state.portfolio.currentFund = static_cast<float>(c.fund);
        // One Enter for every 14 records shown: 13 records need none, 14 need one and 35 need two.
        std::string keys(static_cast<std::size_t>(recordsOf(*loaded, c.fund) / 14), '\r');
        if (c.fund == AllRecordsFund) keys += "\r";
        else keys += c.price.empty() ? "\r" : "Y" + c.price + "\r\r";
        screen->run(keys, fundbook::fundTransactionsReport);
        expectSameViews(text, csv, *screen, TransactionsColumns, 5, "record");
    }
    // There are 48 cases: 3 worked, 5 of the sample and 40 random ones. At most 8 may drop out as
    // abandoned or too wide.
    EXPECT_GE(compared, 40);
}

TEST_F(FundbookCommands, CurrentValueOnTheCommandLineAgreesWithTheScreenAndThePrinter) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.label);
        const auto loaded = caseFile(*c.portfolio);
        // The writer quotes names that hold a comma, so the file can be read back as two columns.
        screenkit::TableWriter prices{"fund", "price"};
        std::string keys;
        for (int k = 1; k <= loaded->funds(); ++k) {
            const std::string& price = c.prices[static_cast<std::size_t>(k - 1)];
            prices.text(loaded->fund(k).name).text(price).endRow();
            // The same text goes into the prices file and to the keyboard, in the order of the
            // funds, in which the screen asks for them.
            keys += price + "\r";
        }
        writeBytes("PRICES.CSV", prices.bytes());
        const CommandRun text = runCommand(fundbookCommandLine(), {"value", "CASE.FLD", "--prices", "PRICES.CSV"});
        const CommandRun csv =
            runCommand(fundbookCommandLine(), {"value", "CASE.FLD", "--prices", "PRICES.CSV", "--csv"});

        auto screen = std::make_unique<ScreenRun>(*loaded);
        // One Enter for each six funds and one for the end: 5 funds need one, 6 to 8 funds need
        // two.
        keys += std::string(static_cast<std::size_t>(loaded->funds() / 6 + 1), '\r');
        screen->run(keys, fundbook::currentValueReport);
        expectSameViews(text, csv, *screen, ValueColumns, 6, "fund");
    }
    EXPECT_GE(compared, 40);
}

// One fund's report is that fund's row of the whole report, a sold-out fund's percent and
// a fund without records included; its totals are the fund's alone.
TEST_F(FundbookCommands, ValueOfOneFundGivesItsRowOfTheWholeReport) {
    auto portfolio = report_tests::workedPortfolio();
    // The third fund gets no records, so its row is all zeros although the file prices it at 3.
    portfolio->fundCount = 3;
    portfolio->fund(3) = {"Gamma", " 3"};
    writePortfolio("WORKED.FLD", *portfolio);
    // No heading row here: the first line is already a fund. Other tests give the file one, and
    // both forms are read.
    writeBytes("PRICES.CSV", "Alpha Growth,12\nBeta Income,25\nGamma,3\n");
    const std::vector<std::string> value = {"value", "WORKED.FLD", "--prices", "PRICES.CSV", "--csv"};
    const CommandRun whole = runCommand(fundbookCommandLine(), value);
    ASSERT_EQ(whole.status, 0) << whole.err;
    // Alpha: 100 x 12 = 1200 against 1000 paid is a gain of 200, or 20.0 percent. Beta: bought for
    // 1000 and sold for 1500 leaves a book cost of -500 and a gain of 500. Its totals row gives
    // 500 / -500 = -100.0 where its fund row gives 25.0, so both rows are written out.
    const std::vector<std::string> expected = {
        "fund,Alpha Growth,100.0000,1000.00,12.00,1200.00,200.00,20.0\r\ntotal,,100.0000,1000.00,,1200.00,200.00,20.0",
        "fund,Beta Income,0.0000,-500.00,0.00,0.00,500.00,25.0\r\ntotal,,0.0000,-500.00,,0.00,500.00,-100.0",
        "fund,Gamma,0.0000,0.00,0.00,0.00,0.00,0.0\r\ntotal,,0.0000,0.00,,0.00,0.00,0.0"};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        std::vector<std::string> args = value;
        args.insert(args.end(), {"--fund", std::to_string(k)});
        const CommandRun one = runCommand(fundbookCommandLine(), args);
        ASSERT_EQ(one.status, 0) << one.err;
        const std::string& mine = expected[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(one.out, "row,fund,shares,book_cost,price,value,gain,gain_percent\r\n" + mine + "\r\n");
        // Only the part before the first line end, the fund's own row, must stand in the whole
        // report; the totals there are those of all three funds.
        EXPECT_NE(whole.out.find(mine.substr(0, mine.find('\r'))), std::string::npos);
    }
}

TEST_F(FundbookCommands, ExportGivesEveryFundAndRecordWithEveryFigureWhole) {
    auto portfolio = report_tests::workedPortfolio();
    portfolio->fundCount = 3;
    portfolio->fund(3) = {"Gamma, Ltd.", " 3"};
    // Figures with more decimals than the value report prints: there this would read 500.00. The
    // export must give every digit needed.
    portfolio->record(1).bookCost = 500.0004f;
    // The book cost of this record is left at 1000 although 20 x 50.12345 is more: the export
    // copies the stored figures and computes none of them again.
    portfolio->record(2).shares = 50.12345f;
    writePortfolio("WORKED.FLD", *portfolio);
    const CommandRun cli = runCommand(fundbookCommandLine(), {"export", "WORKED.FLD"});
    EXPECT_EQ(cli.status, 0) << cli.err;
    // The number in a record's row is its fund's, not its own, so both Beta records carry 2. The
    // funds come first, then the records in the file's order.
    EXPECT_EQ(cli.out,
              "row,number,fund,type,date,price,shares,fees,cash_dividends,book_cost\r\n"
              "all_records,31,All Records,,,,,,,\r\n"
              "fund,1,Alpha Growth,,,,,,,\r\n"
              "fund,2,Beta Income,,,,,,,\r\n"
              "fund,3,\"Gamma, Ltd.\",,,,,,,\r\n"
              "record,1,Alpha Growth,B,92 01 15,10,100,0,0,500.0004\r\n"
              "record,2,Beta Income,B,92 02 01,20,50.12345,0,0,1000\r\n"
              "record,2,Beta Income,S,92 06 30,30,-50,0,0,-1500\r\n");
    // The export is CSV without being asked, and the option changes nothing.
    EXPECT_EQ(runCommand(fundbookCommandLine(), {"export", "WORKED.FLD", "--csv"}).out, cli.out);
}

// The command line refuses exactly the files the load dialog refuses.
TEST_F(FundbookCommands, FilesAreReadByTheLoadDialogsReader) {
    const std::string good = fundbook::savePortfolio(*report_tests::workedPortfolio());
    // No expected result stands beside the files. The load dialog decides for each one, and the
    // command line has to agree with it.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"the program's own file", good},
        {"no records", "0,1,\"All Records\",\"31\"\r\n\"Alpha\",\" 1\"\r\n\x1a"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a record too many values", "1,1,\"All Records\",\"31\"\r\n\"A\",\" 1\"\r\n1,1,1,0,0,1,\"B\",\"x\",1\r\n\x1a"},
        {"a fund number past the funds",
         "1,1,\"All Records\",\"31\"\r\n\"A\",\" 1\"\r\n2,1,1,0,0,1,\"B\",\"x\"\r\n\x1a"},
        {"31 funds", "0,31,\"All Records\",\"31\"\r\n\x1a"},
        {"a text without quotes", "0,1,\"All Records\",\"31\"\r\nAlpha,\" 1\"\r\n\x1a"},
        {"trailing garbage", good + "junk"},
        {"empty", ""},
        {"the end-of-file byte alone", "\x1a"},
    };
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        writeBytes("CASE.FLD", bytes);
        testing_support::ScriptedConsole t;
        auto state = std::make_unique<fundbook::FundbookState>(t.console);
        state->menuChoice = 1;
        // The name is typed without its extension, so the dialog opens the same CASE.FLD that the
        // command is given in full.
        t.backend.type("CASE\r\r");
        bool loaded = true;
        try {
            fundbook::loadPortfolioFile(*state);
        } catch (const ReturnToMainMenu&) {
            loaded = false;
        }
        // The dialog can also come back without the exception and without a file, so the load
        // counts only when the state has taken the file's name.
        loaded = loaded && state->currentFileName == "CASE";
        const CommandRun cli = runCommand(fundbookCommandLine(), {"export", "CASE.FLD"});
        EXPECT_EQ(cli.status, loaded ? 0 : 1) << cli.err;
        if (!loaded) {
            EXPECT_TRUE(cli.err.starts_with("fundbook: CASE.FLD: ")) << cli.err;
        }
    }
}

// A plain figure on the command line is what the entry field returns for the same keys;
// anything else the field might take (".5", "1.2.3") is a usage error.
TEST(FundbookFigures, TheCommandLineReadsAPlainFigureAsTheEntryFieldDoes) {
    // 16777217 is 2^24 + 1, which a float cannot hold, so both readers must round it alike.
    // Thirty-nine nines lie beyond the largest float, about 3.4e38. The last text is the exact
    // midpoint between that largest float and 2^128, the point where rounding turns into overflow.
    const std::vector<std::string> texts = {"12.5",  "0",      ".5",        "1.2.3", "007",      "3.",
                                            ".",     "0.1",    "16777217",  "123456789.987654321",
                                            "-4",    "4-",     "1e5",       " 5",    "+5",       "",
                                            std::string(39, '9'), "340282356779733661637539395458142568448"};
    for (const std::string& text : texts) {
        SCOPED_TRACE("\"" + text + "\"");
        const std::optional<float> typed = testing_support::entryFieldFigure<fundbook::FundbookState>(text);
        // NONE.FLD does not exist, and the figure is checked before the file is opened. The exit
        // status thus tells how far the command came: 2 for a refused figure, 1 for the missing
        // file.
        const CommandRun cli =
            runCommand(fundbookCommandLine(), {"transactions", "NONE.FLD", "--fund", "A", "--price", text});
        if (typed && screenkit::isPlainFigureText(text, false)) {
            // Past the figure, the file is what fails.
            EXPECT_EQ(cli.status, 1) << cli.err;
            // The command prints no figure when its file is missing, so the value is taken from
            // the conversion function itself.
            const auto figure = screenkit::figureFromText(text, false);
            ASSERT_TRUE(figure);
            // The bits are compared, which also tells 0 from -0.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*figure), std::bit_cast<std::uint32_t>(*typed));
        } else {
            EXPECT_EQ(cli.status, 2);
            EXPECT_TRUE(cli.err.starts_with("fundbook transactions: --price \"" + text + "\" is not a figure"))
                << cli.err;
        }
    }
}

TEST_F(FundbookCommands, FailuresNameTheFileTheFundOrTheRowAndExitOne) {
    writePortfolio("WORKED.FLD", *report_tests::workedPortfolio());
    // A dividend of 5 shares with a book cost of 0: at a price of 12 there is a value but nothing
    // to divide it by.
    writePortfolio("DIVIDEND.FLD", *report_tests::portfolioOf({"Shares"}, {{1, "D", "92 01 01", 10, 5, 0, 0, 0}}));
    writePortfolio("SOLD.FLD", *report_tests::portfolioOf({"Sold"}, {{1, "S", "92 01 01", 10, -10, 0, 0, -100}}));
    writePortfolio("EMPTY.FLD", *report_tests::portfolioOf({"Nothing yet"}, {}));
    // A folder with a portfolio's name exists but cannot be read, which has a message of its own
    // beside that for a missing file.
    fs::create_directory("FOLDER.FLD");
    writeBytes("BOTH.CSV", "Alpha Growth,12\r\nBeta Income,25\r\n");
    writeBytes("ONE.CSV", "fund,price\nAlpha Growth,12\n");
    writeBytes("WORDS.CSV", "fund,price\nAlpha Growth,12\nBeta Income,twelve\n");
    writeBytes("BROKEN.CSV", "Alpha Growth,12\n\"Beta Income\"x,25\n");
    writeBytes("SOLD.CSV", "Sold,10\n");
    writeBytes("TWICE.CSV", "Alpha Growth,12\nBeta Income,25\nAlpha Growth,13\n");
    // Figures a float holds whose sums, quotients or percents it does not: each fault is
    // named by the step it happened in.
    writePortfolio("TOTALS.FLD", *report_tests::portfolioOf({"Big"}, {{1, "B", "92 01 01", 1, 1, 0, 0, 3e38f},
                                                                       {1, "B", "92 01 02", 1, 1, 0, 0, 3e38f}}));
    // One record of 3e38 is still a float, but divided by half a share it is 6e38, past the limit
    // of about 3.4e38.
    writePortfolio("AVERAGE.FLD", *report_tests::portfolioOf({"Big"}, {{1, "B", "92 01 01", 1, 0.5f, 0, 0, 3e38f}}));
    writePortfolio("SHARES.FLD", *report_tests::portfolioOf({"Many"}, {{1, "B", "92 01 01", 1, 3e38f, 0, 0, 1},
                                                                        {1, "B", "92 01 02", 1, 3e38f, 0, 0, 1}}));
    // Each fund's 2e38 shares fit, and only their sum of 4e38 does not, so the fault comes at the
    // totals and not within a fund.
    writePortfolio("FUNDS.FLD", *report_tests::portfolioOf({"Many", "More"}, {{1, "B", "92 01 01", 1, 2e38f, 0, 0, 1e37f},
                                                                               {2, "B", "92 01 02", 1, 2e38f, 0, 0, 1e37f}}));
    // The gain of 2e38 stands against a total book cost of 1, so the percent would be 2e40. The
    // sums before it all fit.
    writePortfolio("PERCENT.FLD", *report_tests::portfolioOf({"Free", "Paid"}, {{1, "B", "92 01 01", 1, 2e38f, 0, 0, 0},
                                                                                 {2, "B", "92 01 02", 1, 1, 0, 0, 1}}));
    // At a price of 1 the values equal the shares. The one file serves several portfolios, as
    // names that a portfolio does not have are passed over.
    writeBytes("ONES.CSV", "Big,1\nMany,1\nMore,1\nFree,1\nPaid,1\n");
    // Larger than the largest portfolio: refused unread, as by the load dialog.
    writeBytes("HUGE.FLD", "");
    // The file is made one byte longer than the limit without its content being written.
    std::filesystem::resize_file("HUGE.FLD", fundbook::LargestPortfolioFile + 1);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
        // Left empty in a case that succeeds, this means that some output is wanted but its text
        // is not checked.
        std::string out = "";
    };
    const std::vector<Case> cases = {
        {{"transactions", "NOPE.FLD"}, 1, "fundbook: NOPE.FLD: no such file\n"},
        {{"transactions", "FOLDER.FLD"}, 1, "fundbook: FOLDER.FLD: cannot be read\n"},
        {{"export", "HUGE.FLD"}, 1, "fundbook: HUGE.FLD: larger than such a file can be\n"},
        {{"transactions", "WORKED.FLD", "--fund", "Gamma"}, 1,
         "fundbook: WORKED.FLD: no fund numbered or named \"Gamma\"\n"},
        {{"transactions", "WORKED.FLD", "--fund", "3"}, 1, "fundbook: WORKED.FLD: no fund numbered or named \"3\"\n"},
        {{"value", "WORKED.FLD", "--prices", "ONE.CSV"}, 1,
         "fundbook: ONE.CSV: no price for fund 2 \"Beta Income\"\n"},
        {{"value", "WORKED.FLD", "--prices", "WORDS.CSV"}, 1,
         "fundbook: WORDS.CSV: line 3: price \"twelve\" is not a figure the price entry takes (digits and a "
         "point)\n"},
        {{"value", "WORKED.FLD", "--prices", "BROKEN.CSV"}, 1, "fundbook: BROKEN.CSV: line 2 is not CSV\n"},
        {{"value", "WORKED.FLD", "--prices", "NONE.CSV"}, 1, "fundbook: NONE.CSV: no such file\n"},
        {{"transactions", "DIVIDEND.FLD", "--fund", "Shares", "--price", "12"}, 1,
         "fundbook: DIVIDEND.FLD: arithmetic error (division by zero) at the value row (price 12)\n"},
        {{"value", "SOLD.FLD", "--prices", "SOLD.CSV"}, 1,
         "fundbook: SOLD.FLD: arithmetic error (division by zero) at fund 1 \"Sold\", its value, gain or percent\n"},
        {{"value", "WORKED.FLD", "--prices", "TWICE.CSV"}, 1,
         "fundbook: TWICE.CSV: line 3: fund \"Alpha Growth\" priced twice\n"},
        {{"transactions", "TOTALS.FLD"}, 1,
         "fundbook: TOTALS.FLD: arithmetic error (overflow) at record 2 (92 01 02, fund 1 \"Big\"), adding it to the "
         "totals\n"},
        {{"transactions", "AVERAGE.FLD"}, 1,
         "fundbook: AVERAGE.FLD: arithmetic error (overflow) at the totals row (the average book cost per share)\n"},
        {{"value", "SHARES.FLD", "--prices", "ONES.CSV"}, 1,
         "fundbook: SHARES.FLD: arithmetic error (overflow) at fund 1 \"Many\", adding record 2 (92 01 02, fund 1 "
         "\"Many\")\n"},
        {{"value", "FUNDS.FLD", "--prices", "ONES.CSV"}, 1,
         "fundbook: FUNDS.FLD: arithmetic error (overflow) at fund 2 \"More\", adding it to the totals\n"},
        {{"value", "PERCENT.FLD", "--prices", "ONES.CSV"}, 1,
         "fundbook: PERCENT.FLD: arithmetic error (overflow) at the totals row (the portfolio's percent)\n"},
        // As on the screen: nothing to report, and a price of 0 values nothing.
        {{"transactions", "EMPTY.FLD"}, 0, "", "No Records in File.\n"},
        {{"value", "EMPTY.FLD", "--prices", "NONE.CSV", "--csv"}, 0, "",
         "row,fund,shares,book_cost,price,value,gain,gain_percent\r\n"},
        {{"transactions", "DIVIDEND.FLD", "--fund", "Shares", "--price", "0", "--csv"}, 0, ""},
        // The load dialog's matching of names: any letter case, the extension optional.
        {{"value", "worked", "--prices", "BOTH.CSV", "--csv"}, 0, ""},
        {{"transactions", "WORKED.FLD", "--price", "12"}, 2,
         "fundbook transactions: --price values one fund: name it with --fund; usage: fundbook transactions "
         "FILE.FLD [--fund FUND] [--price P] [--csv | --json]\n"},
        // Without a prices file, the prices come from the history beside the portfolio.
        {{"value", "WORKED.FLD", "--date", "2024-01-31"}, 1,
         "fundbook: WORKED.PRC: no price of fund 1 \"Alpha Growth\" on or before 2024-01-31\n"},
        {{"export", "WORKED.FLD", "--fund", "Alpha"}, 2,
         "fundbook export: unknown option --fund; usage: fundbook export FILE.FLD [--json]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const CommandRun cli = runCommand(fundbookCommandLine(), c.args);
        EXPECT_EQ(cli.status, c.status);
        EXPECT_EQ(cli.err, c.err);
        // A failed command must leave the output empty, even when the fault comes after some rows
        // were worked out, so a reader of the output never takes part of a report for the whole.
        if (!c.out.empty() || c.status != 0) {
            EXPECT_EQ(cli.out, c.out);
        } else {
            EXPECT_FALSE(cli.out.empty());
        }
    }
}
