// What fundbook's commands share, for the command files only (commands.h is the entry
// point): reading a portfolio as the load dialog reads it, saving one as the save dialog
// saves it, finding a fund by number or name, and the labels that name funds, records
// and files in messages. Each command file declares its commands here; the command table
// in commands.cpp lists them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fundbook/calc/arithmetic.h"
#include "fundbook/calc/calendar_date.h"
#include "fundbook/calc/price_history.h"
#include "fundbook/calc/current_value.h"
#include "fundbook/calc/gains.h"
#include "fundbook/calc/portfolio.h"
#include "fundbook/calc/returns.h"
#include "screenkit/cli/command_line.h"
#include "screenkit/text/table_writer.h"

namespace fundbook::commands {

using screenkit::CommandArguments;
using screenkit::CommandFailure;
using screenkit::TableWriter;
using screenkit::UsageError;

// Places of the CSV figures, as the pictures of the reports show them.
inline constexpr int PricePlaces = 4;  // a record's price, an average cost
inline constexpr int SharePlaces = 4;
inline constexpr int MoneyPlaces = 2;
inline constexpr int PercentPlaces = 1;
inline constexpr int RatePlaces = 2;  // a return, in percent a year

// fundbook's entry field takes no minus sign.
bool entryTakesMinus();

// A text of the file (code page 437) as UTF-8, and the same in double quotes.
std::string shown(std::string_view cp437);
std::string inQuotes(std::string_view cp437);

// "-" names standard input.
inline constexpr std::string_view StandardInputName = "-";
std::string fileLabel(const std::string& name);

// Read as the load dialog reads: a file larger than its format can hold is refused unread.
std::string readFile(const CommandArguments& args, const std::string& name, std::string_view extension,
                     std::size_t largest);
// A file that holds no portfolio the load dialog would take.
struct NotAPortfolio : CommandFailure {
    using CommandFailure::CommandFailure;
};
// Read by the load dialog's reader, so that the same files are refused (NotAPortfolio).
std::unique_ptr<Portfolio> portfolioOf(const std::string& content, const std::string& label);
std::unique_ptr<Portfolio> readPortfolio(const CommandArguments& args, const std::string& name);

// The file a command writes: the one the load dialog would find, else the name as
// given, with ".FLD" added when it has no extension.
std::filesystem::path portfolioPath(const std::string& name);
// The change of one portfolio file: given the portfolio the file holds (null when there
// is no file), it changes it or puts one in its place, and gives the confirmation line.
// It throws to give up, which leaves the file as it was.
using PortfolioChange = std::function<std::string(std::unique_ptr<Portfolio>& portfolio)>;
// One read-change-replace under the file's lock (screenkit::updateFile), saved as the
// save dialog saves, so that a program holding the file sees that it changed and asks
// before replacing it. A file there must load as a portfolio. Returns the confirmation;
// a file changed by another since it was read fails the command.
// A copy of the old file that a save cut short left beside it is noted (it is left for
// the user).
std::string updatePortfolio(const CommandArguments& args, const std::filesystem::path& path,
                            const PortfolioChange& change);

bool allDigits(std::string_view text);

enum class FundMatch { None = 0, Ambiguous = -1 };

// The fund a text names: its number, or its name with letter case ignored (the exact
// spelling wins when two names differ only in case). 0 for none, -1 for more than one.
int fundMatching(const Portfolio& portfolio, const std::string& text);
// As fundMatching, refusing none and more than one with a message naming `file`.
int fundNamed(const Portfolio& portfolio, const std::string& text, const std::string& file);

std::string fundLabel(const Portfolio& portfolio, int fund);
std::string recordLabel(const Portfolio& portfolio, int record);

[[noreturn]] void arithmeticFailure(const std::string& file, calc::ArithmeticFault fault, const std::string& where);

// A name or date given on the command line or in a CSV, in code page 437, or why it is
// refused ("it holds a double quote"). The entry screens take printable characters
// only; a file holds any byte but the double quote, the line ends and the end-of-file
// byte, given as the signs cp437ToUtf8Exactly writes for them. Both hold at most 255.
enum class TextRules { Entry, File };
struct TextReading {
    std::optional<std::string> text;
    std::string refusal;
};
TextReading readText(std::string_view utf8, TextRules rules);

// "1 fund", "2 funds".
std::string counted(int count, std::string_view one, std::string_view many);

// A usage error when the portfolio and the prices file (null: none) are both standard input.
void refuseTwoStandardInputs(const std::string& file, const std::string* pricesFile);
// The prices file's price of every fund of the portfolio, found by number or name as
// --fund finds a fund. The first row is a header when it names no fund of the
// portfolio; any other row's price must be a figure the price entry takes, and a third
// field, the date of the price as `prices` lists it, is taken and not used.
// `funds` are the funds whose prices are wanted, in order.
std::vector<float> readPrices(const CommandArguments& args, const Portfolio& portfolio, const std::string& file,
                              const std::vector<int>& funds);
// A price and its date; no date for a fund that holds no shares and has no price.
struct DatedPrice {
    float price = 0;
    std::optional<CalendarDate> date;
};
// The value report's rows "fund" and "total", in a table with its columns; with the
// prices of the history, each fund's price date in the column price_date.
void writeValueRows(TableWriter& csv, const calc::CurrentValueReport& report,
                    const std::vector<DatedPrice>* dated = nullptr);
// Where the value report stopped.
std::string valueError(const Portfolio& portfolio, const calc::ValueError& e);

// The commands, by file. Each takes the parsed arguments and gives the output.
// report_commands.cpp
std::string transactionsCommand(const CommandArguments& args);
std::string valueCommand(const CommandArguments& args);
std::string fundsCommand(const CommandArguments& args);
// portfolio_report_commands.cpp
std::string reportCommand(const CommandArguments& args);
// data_in_commands.cpp
std::string addCommand(const CommandArguments& args);
std::string addFundCommand(const CommandArguments& args);
// file_commands.cpp
std::string exportCommand(const CommandArguments& args);
std::string importCommand(const CommandArguments& args);
std::string sortCommand(const CommandArguments& args);
// price_commands.cpp
std::string priceCommand(const CommandArguments& args);
std::string pricesCommand(const CommandArguments& args);
// return_commands.cpp
std::string returnsCommand(const CommandArguments& args);
std::string gainsCommand(const CommandArguments& args);
// What the return and gains commands print, which the portfolio report prints too
// (return_commands.cpp): the lines of the returns, the words that say why a fund's rate
// is not given ("; " between two), and the lines of a year's gains, the funds by number.
std::string returnsLines(const calc::FundReturns& returns);
std::string returnProblems(const calc::FundReturn& row);
// A rate's field of a table, in percent; blank when there is none.
void rateField(TableWriter& csv, const calc::AnnualRate& rate);
// "prices file", "history" or "record", as returns --csv names a price's source.
const char* priceSourceName(calc::PriceSource source);
std::string gainsLines(const calc::GainsReport& gains, const std::vector<std::string>& funds);
// archive_command.cpp
std::string archiveCommand(const CommandArguments& args);

// The price history beside a portfolio (price_commands.cpp).
// The option's date, or today's when it is not given.
CalendarDate dateArgument(const CommandArguments& args, std::string_view option);
// NAME.PRC beside the portfolio NAME.FLD (the one there in any letter case).
std::filesystem::path priceHistoryPath(const std::string& portfolioName);
// The portfolio's price history; empty when it has none yet.
calc::PriceHistory readPriceHistoryOf(const std::string& portfolioName);
// The last price on or before `date` of each of `funds`; a fund holding shares without one fails.
std::vector<DatedPrice> historyPrices(const Portfolio& portfolio, const std::string& file,
                                      const calc::PriceHistory& history, const CalendarDate& date,
                                      const std::vector<int>& funds);
// The lines that say which price of the history each fund was valued at.
std::string pricesUsedText(const Portfolio& portfolio, const std::string& file, const std::vector<int>& funds,
                           const std::vector<DatedPrice>& prices);

}  // namespace fundbook::commands
