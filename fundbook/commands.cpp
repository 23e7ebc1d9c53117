#include "fundbook/commands.h"

#include "fundbook/command_support.h"

// The command table: each command's words, options and help, in the order --help lists
// them. The commands themselves are in report_commands.cpp, data_in_commands.cpp and
// file_commands.cpp.
namespace fundbook {

screenkit::CommandLineProgram fundbookCommandLine() {
    using screenkit::CsvOutput;
    screenkit::CommandLineProgram program{
        "fundbook", "fundbook, the fund manager: a portfolio of mutual funds kept in .FLD files.", {}};
    program.commands.push_back({
        "transactions",
        {"FILE.FLD"},
        {{"fund", "FUND", "the fund listed, by number or name; every record when not given"},
         {"price", "P", "value the fund's holding at P per share, as the screen does"}},
        CsvOutput::Optional,
        "The records of one fund, or of all, with totals and average book cost.",
        {"The lines are those of the printout, without its header. --csv gives a row per",
         "record (row \"record\"), then rows \"total\", \"average\" and, with --price, \"value\".",
         "FILE.FLD \"-\" reads the portfolio from standard input."},
        commands::transactionsCommand,
    });
    program.commands.push_back({
        "value",
        {"FILE.FLD"},
        {{"prices", "PRICES.CSV", "a CSV file of fund and price per share (\"-\": standard input)", true},
         {"fund", "FUND", "the report of this fund alone, by number or name"}},
        CsvOutput::Optional,
        "Book cost, value and gain or loss of every fund and of the portfolio.",
        {"Every fund reported needs a price. A fund is named by its number or its name,",
         "the price read as the price entry reads it: digits and a point. The first row",
         "is a header when it names no fund of the portfolio. --csv gives a row per fund",
         "(row \"fund\") and the portfolio's row \"total\"."},
        commands::valueCommand,
    });
    program.commands.push_back({
        "funds",
        {"FILE.FLD"},
        {},
        CsvOutput::Optional,
        "Every fund: its number, its name and how many records it has.",
        {"--csv gives a row per fund (row \"fund\"): number, name, records."},
        commands::fundsCommand,
    });
    program.commands.push_back({
        "export",
        {"FILE.FLD"},
        {},
        CsvOutput::Only,
        "The whole portfolio as CSV, which import reads back into the same file.",
        {"Rows: \"all_records\" (the file's entry for all records), \"fund\" for each fund",
         "(number, name), \"record\" for each record in file order (its fund's number and",
         "name, type, date, price, shares, fees, cash_dividends, book_cost). Figures are",
         "the shortest that read back to the file's own: nothing is rounded."},
        commands::exportCommand,
    });
    program.commands.push_back({
        "import",
        {"FILE.FLD", "PORTFOLIO.CSV"},
        {{"replace", "", "replace FILE.FLD when it exists"}},
        CsvOutput::None,
        "Builds a portfolio file from a CSV as export writes it.",
        {"Columns as export gives them, in any order. A record names its fund by number,",
         "or by name when the number is empty; a figure left empty is 0, an empty book",
         "cost the record editor's. Nothing is written when a row breaks a rule of the",
         "file (30 funds, 1,000 records, type B, S, D or F, a date or name the file can",
         "hold, plain figures); the message gives its line. PORTFOLIO.CSV \"-\" is",
         "standard input."},
        commands::importCommand,
    });
    program.commands.back().changesFile = true;
    program.commands.push_back({
        "add",
        {"FILE.FLD"},
        {{"fund", "FUND", "the fund, by its number or name (letter case ignored)", true},
         {"type", "T", "B bought, S sold, D dividend, F fees", true},
         {"date", "\"YY MM DD\"", "the date, as the record editor takes it"},
         {"price", "P", "price of each share; 0 when not given"},
         {"shares", "N", "number of shares (of a sale too: it is stored negative)"},
         {"fees", "F", "commission or fees"},
         {"dividends", "D", "total of cash dividends"}},
        CsvOutput::None,
        "Adds a record to a fund, as the record editor's A)dd does.",
        {"The same figures, the same checks and the same book cost as the editor; the",
         "record goes last (the sort command puts records in date order). The file is",
         "saved as the save dialog saves it."},
        commands::addCommand,
    });
    program.commands.back().changesFile = true;
    program.commands.push_back({
        "add-fund",
        {"FILE.FLD"},
        {{"name", "NAME", "the new fund's name", true}},
        CsvOutput::None,
        "Adds a fund as the fund names' A)dd does; a new FILE.FLD is started.",
        {"The funds are then in name order, their records with them."},
        commands::addFundCommand,
    });
    program.commands.back().changesFile = true;
    program.commands.push_back({
        "sort",
        {"FILE.FLD"},
        {},
        CsvOutput::None,
        "Puts the records in date order, as the main menu's Sort Records does.",
        {"Two-digit years 69 to 99 are 1969 to 1999, 00 to 68 are 2000 to 2068."},
        commands::sortCommand,
    });
    program.commands.back().changesFile = true;
    return program;
}

}  // namespace fundbook
