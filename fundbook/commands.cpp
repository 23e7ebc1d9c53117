/*
 * Builds the table that ties each command word to its operands, options, help text and handler
 * function. No portfolio is read here: the entries are appended one after another to a local
 * program object, which is then handed back by value. An option's first string is the key a
 * handler looks up later, as addRecord does with "fund" and "type", so a name changed here must
 * change in the handler too. The flags changesFile and html are set through back(), so they reach
 * only the entry pushed just before.
 */
#include "fundbook/commands.h"

#include "fundbook/command_support.h"

// The command table: each command's words, options and help, in the order --help lists
// them. The commands themselves are in report_commands.cpp, portfolio_report_commands.cpp,
// return_commands.cpp, price_commands.cpp, archive_command.cpp, data_in_commands.cpp and
// file_commands.cpp.
namespace fundbook {

// The entries are filled by position: words, operands, options, CSV policy, one-line summary, help
// lines, handler. Two neighbouring strings or lists put in the wrong order can still compile and
// merely show up in the wrong place. The table is built anew at each call and shares no state
// between calls.
screenkit::CommandLineProgram fundbookCommandLine() {
    using screenkit::CsvOutput;
    screenkit::CommandLineProgram program{
        "fundbook", "fundbook, the fund manager: a portfolio of mutual funds kept in .FLD files.", {}};
    // An option is given as name, value placeholder and help, and a fourth value, true, marks one
    // the user must give. Both options here leave it out, so a plain "transactions FILE.FLD" is a
    // full command. CsvOutput::Optional goes with commands that have a printed report as well as a
    // table form.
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
    // The two sources of prices exclude each other: --date picks from the price history and has a
    // meaning only when --prices is absent. The help lines carry the rules a user needs to prepare
    // PRICES.CSV, so they have to follow any change in how valueCommand reads it.
    program.commands.push_back({
        "value",
        {"FILE.FLD"},
        {{"prices", "PRICES.CSV", "a CSV file of fund and price per share (\"-\": standard input)"},
         {"fund", "FUND", "the report of this fund alone, by number or name"},
         {"date", "D", "without --prices: each fund's last price on or before D (today)"}},
        CsvOutput::Optional,
        "Book cost, value and gain or loss of every fund and of the portfolio.",
        {"Every fund reported needs a price. A fund is named by its number or its name,",
         "the price read as the price entry reads it: digits and a point. The first row",
         "is a header when it names no fund of the portfolio. --csv gives a row per fund",
         "(row \"fund\") and the portfolio's row \"total\". Without --prices the prices",
         "are those of FILE.PRC, the price history (see price), and the lines after the",
         "report, or the CSV's last column price_date, give the date of each."},
        commands::valueCommand,
    });
    // Unlike value, this takes no --fund: it covers the whole portfolio. Its help names rows and
    // columns that belong to value, returns and gains, so a change to the output of one of those
    // three also touches this text.
    program.commands.push_back({
        "report",
        {"FILE.FLD"},
        {{"prices", "PRICES.CSV", "fund and price per share (\"-\": standard input); else FILE.PRC's"},
         {"date", "D", "the report on day D (\"YY MM DD\" or YYYY-MM-DD): records after it left out"}},
        CsvOutput::Optional,
        "The value report, the value by month, returns and gains, or an HTML page.",
        {"The value command's report of every fund, at the prices of PRICES.CSV (read as",
         "value reads them) or, without --prices, at FILE.PRC's last prices on or before",
         "D (today), each with its date. Then the portfolio's book cost and value at the",
         "end of each month from its first record's month, every fund at its latest price",
         "by then of its records or of FILE.PRC (FILE.PRC's on the same day); the annual",
         "returns to D as returns gives them with the same prices; and the gains realised",
         "in D's year up to D, as gains gives them. --csv gives the rows of value (with",
         "price_date), a row \"month\" per month (book_cost, value, month as YYYY-MM), rows",
         "\"return\" and \"return_total\" in the columns of returns, rows \"gain_sale\",",
         "\"gain_fund\" and \"gains_total\" in those of gains; a section that cannot be",
         "given has its total row with the reason in problem. --html gives one page: the",
         "tables, a bar chart of value against book cost and a line chart by month."},
        commands::reportCommand,
    });
    // Report is the one entry with an HTML form. The line has to stay between its own push_back
    // and the next, or another command would get the flag.
    program.commands.back().html = true;
    // The empty braces are the option list; they must stay, since the CSV policy after them is
    // matched by position.
    program.commands.push_back({
        "funds",
        {"FILE.FLD"},
        {},
        CsvOutput::Optional,
        "Every fund: its number, its name and how many records it has.",
        {"--csv gives a row per fund (row \"fund\"): number, name, records."},
        commands::fundsCommand,
    });
    // CsvOutput::Only fits a command whose output is a table and nothing else, so there is no
    // printed report to choose instead. The row kinds and columns named here are the ones
    // importedPortfolio checks for, and it refuses an unknown, repeated or missing column.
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
    // Two operands, the target first and the CSV second, which importCommand reads as operands[0]
    // and operands[1]. The empty placeholder makes --replace a switch: the handler asks only
    // whether it is there. A given book cost stands within half a cent or two millionths of the
    // figures' size: with price times shares of 5,000 and no fees the allowance is 0.01, so a cost
    // 0.008 off is kept and one 0.02 off is recomputed. The limits of 30 and 1,000 are written out
    // and do not follow MaxFunds and MaxRecords.
    program.commands.push_back({
        "import",
        {"FILE.FLD", "PORTFOLIO.CSV"},
        {{"replace", "", "replace FILE.FLD when it exists"}},
        CsvOutput::None,
        "Builds a portfolio file from a CSV as export writes it.",
        {"Columns as export gives them, in any order. A record names its fund by number,",
         "or by name when the number is empty; a figure left empty is 0. The funds are",
         "put in name order as the fund names keep them, their records with them. A",
         "YYYY-MM-DD date (1969 to 2068) is stored as YY MM DD, any other date as it",
         "stands. A book cost that is not what the record's figures give (the record",
         "editor's arithmetic), or left empty, is computed; standard error names the",
         "lines. Nothing is written when a row breaks a rule of the file (30 funds, 1,000",
         "records, type B, S, D or F, a date or name the file can hold, plain figures);",
         "the message gives its line. PORTFOLIO.CSV \"-\" is standard input."},
        commands::importCommand,
    });
    program.commands.back().changesFile = true;
    // Fund and type must stay marked true, because addRecord dereferences their values without
    // testing them. A figure left out counts as 0. A date left out is not replaced by today, as it
    // is for price; the record keeps the empty buffer's date text.
    program.commands.push_back({
        "add",
        {"FILE.FLD"},
        {{"fund", "FUND", "the fund, by its number or name (letter case ignored)", true},
         {"type", "T", "B bought, S sold, D dividend, F fees", true},
         {"date", "\"YY MM DD\"", "the date, a real one; or YYYY-MM-DD from 1969 to 2068"},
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
    // The name must stay required, since addFundCommand dereferences it untested. This command
    // starts a missing file, while add and sort refuse one.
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
    // The split of the two-digit years decides the order: "69 01 01" is 1969 and comes before "00
    // 01 01", while "68 12 31" is 2068 and comes last.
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
    // The archives go oldest first because they are joined in front of the file's own records. As
    // an example of the money-weighted rate, 100 paid in and a value of 110 exactly 365 days later
    // give 10 percent.
    program.commands.push_back({
        "returns",
        {"FILE.FLD"},
        {{"date", "D", "the returns up to D (today)"},
         {"fund", "FUND", "this fund alone, by number or name"},
         {"prices", "PRICES.CSV", "the prices at D (else the history's and the records' last)"},
         {"archive", "OLD.FLD[,...]", "the archives of FILE.FLD, oldest first, joined before it"}},
        CsvOutput::Optional,
        "Money-weighted and time-weighted annual returns of each fund and in all.",
        {"From each fund's first record to D. Money-weighted: the annual rate that makes",
         "the dated cash flows (purchases, sales, cash dividends, fees, the value at D)",
         "sum to zero, on actual days over 365. Time-weighted: by units, valued on every",
         "date a record or the price history gives a price. Where no rate solves the",
         "flows a line says so. --csv: rows \"fund\" and \"total\"."},
        commands::returnsCommand,
    });
    // The year is required, with no default to the current one. By the help's rule, 10 shares sold
    // at 12 with fees of 5 bring 115; at an average cost of 9 they cost 90, and the gain is 25.
    program.commands.push_back({
        "gains",
        {"FILE.FLD"},
        {{"year", "YYYY", "the calendar year", true},
         {"fund", "FUND", "this fund alone, by number or name"},
         {"archive", "OLD.FLD[,...]", "the archives of FILE.FLD, oldest first, joined before it"}},
        CsvOutput::Optional,
        "The year's sales with their gains by average cost, and its dividends.",
        {"Each sale's proceeds (price x shares - fees), the average cost of the shares",
         "sold and the gain or loss; then per fund and in all the proceeds, costs,",
         "gains and the dividends received, in cash and in shares (at price x shares).",
         "--csv: rows \"sale\", \"fund\" and \"total\"."},
        commands::gainsCommand,
    });
    // The history keeps funds by name, so its prices still belong to the right fund after a new
    // one, put in name order, shifts the numbers.
    program.commands.push_back({
        "price",
        {"FILE.FLD"},
        {{"fund", "FUND", "the fund, by number or name", true},
         {"price", "P", "its price per share", true},
         {"date", "D", "the price's date, YYYY-MM-DD or \"YY MM DD\" (today)"}},
        CsvOutput::None,
        "Records a fund's price in FILE.PRC, the price history beside FILE.FLD.",
        {"A price of the same fund and date is replaced. FILE.PRC is CSV: date, fund",
         "and price, the fund by name. value, report and returns read it when no",
         "--prices is given."},
        commands::priceCommand,
    });
    // Set although the help has the price going to FILE.PRC, not to FILE.FLD.
    program.commands.back().changesFile = true;
    program.commands.push_back({
        "prices",
        {"FILE.FLD"},
        {{"date", "D", "each fund's last price on or before D (today)"},
         {"import", "PRICES.CSV", "record many prices: columns date, fund, price (\"-\": standard input)"}},
        CsvOutput::Only,
        "Each fund's last price and its date, as --prices reads them; or imports some.",
        {"Columns fund, price, date; a fund without a price on or before D is left out.",
         "--import refuses a bad row with its line and then records nothing."},
        commands::pricesCommand,
    });
    // Both options are required: the cut-off day and the archive have no default. A record dated D
    // itself stays, as only earlier ones move. Writing the archive first means that a stop between
    // the two writes leaves the moved records in both files instead of in neither.
    program.commands.push_back({
        "archive",
        {"FILE.FLD"},
        {{"before", "D", "records dated before D move", true},
         {"to", "OLD.FLD", "the archive, created or added to", true}},
        CsvOutput::None,
        "Moves older records to an archive, leaving opening records in their place.",
        {"Each fund keeps, dated D, an opening record (B) that carries its shares and book",
         "cost, and one (S) of its sales when it had any: the reports show what they",
         "showed. The archive is written first, then FILE.FLD. returns and gains take",
         "--archive OLD.FLD to join the two again."},
        commands::archiveCommand,
    });
    program.commands.back().changesFile = true;
    return program;
}

}  // namespace fundbook
