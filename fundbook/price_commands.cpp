// The prices remembered beside a portfolio (NAME.PRC next to NAME.FLD): one price
// recorded, many imported, each fund's last price listed; and what the other commands
// share of them: the date given or today's, the history read, a price looked up.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fundbook/calc/current_value.h"
#include "fundbook/calc/price_history.h"
#include "fundbook/command_support.h"
#include "screenkit/files/data_files.h"
#include "screenkit/text/number_text.h"

namespace fundbook::commands {

namespace fs = std::filesystem;

namespace {

// Ten years of daily prices of 30 funds, with room to spare.
constexpr std::size_t LargestPriceHistory = std::size_t{64} << 20;
// The dot belongs to the value, since priceHistoryPath appends it to the portfolio's stem as it
// stands.
constexpr std::string_view PriceHistoryExtension = ".PRC";
// An ISO date in this variable stands for today's date, which the date options default to.
constexpr const char* TodayVariable = "FUNDBOOK_TODAY";

// The clock's date, unless the environment fixes it (for tests and for replaying a day).
CalendarDate today() {
    // A variable that is set but holds no readable date fails the command; the clock is consulted
    // when the variable is not set at all.
    if (const char* fixed = std::getenv(TodayVariable)) {
        if (const std::optional<CalendarDate> date = commandDate(fixed)) return *date;
        throw CommandFailure(std::string(TodayVariable) + " \"" + fixed + "\" is not a date (YYYY-MM-DD)");
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A std::tm counts years from 1900 and months from 0, so June 2024 is held as 124 and 5 and
    // comes out as 2024 and 6. The day already counts from 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// A badLine of 0 means the whole text was read. Reading a history and updating one both pass
// through here, so a damaged file is reported in the same words, with the label in front.
calc::PriceHistory historyIn(const std::string& content, const std::string& label) {
    calc::PriceHistoryReading reading = calc::readPriceHistory(content);
    if (reading.badLine != 0)
        throw CommandFailure(label + ": line " + std::to_string(reading.badLine) + ": " + reading.problem);
    // The history is a member of a local, which a plain return would copy; hence the explicit
    // move.
    return std::move(reading.history);
}

// The history with `added` recorded, written through the safe save under the file's own lock.
void recordPrices(const fs::path& file, const std::vector<calc::PricePoint>& added) {
    try {
        // The stored prices are parsed inside the callback, so the new ones are added to what the
        // file holds at that moment and not to a copy read earlier. With no content yet, the
        // history starts empty.
        screenkit::updateFile(file, LargestPriceHistory, [&](const std::optional<std::string>& current) {
            calc::PriceHistory history = current ? historyIn(*current, file.string()) : calc::PriceHistory{};
            for (const calc::PricePoint& point : added) calc::setPrice(history, point);
            return calc::priceHistoryText(history);
        });
    } catch (const screenkit::FileUpdateFailure& failure) {
        // The file layer's failure becomes a CommandFailure, the type the other failures here are
        // thrown as.
        throw CommandFailure(failure.what());
    }
}

std::string priceText(float price) { return screenkit::shortestFigure(price); }

}  // namespace

// Without the option the date is today's; an option that is given but unreadable is a UsageError
// and does not fall back to today.
CalendarDate dateArgument(const CommandArguments& args, std::string_view option) {
    const std::string* text = args.value(option);
    if (!text) return today();
    const std::optional<CalendarDate> date = commandDate(*text);
    if (!date)
        throw UsageError("--" + std::string(option) + " \"" + *text +
                         "\" is not a date (YYYY-MM-DD or \"YY MM DD\", 1969 to 2068)");
    return *date;
}

// An existing history is looked for first, and a name is made up when none is found. Reading and
// recording both take their path from here, so they agree on the file. For a portfolio path of
// funds/MINE.FLD with no history yet, the result is funds/MINE.PRC.
fs::path priceHistoryPath(const std::string& portfolioName) {
    if (portfolioName == StandardInputName)
        throw CommandFailure("a portfolio read from standard input has no price history beside it: give --prices");
    const fs::path portfolio = portfolioPath(portfolioName);
    const fs::path folder = portfolio.parent_path();
    const std::string base = portfolio.stem().string();
    // A bare file name has an empty parent path, which is no folder to search, so "." stands in
    // for it. The path found is then cut back to its file name, to keep the result as relative as
    // the name given.
    if (const auto found = screenkit::findDataFile(folder.empty() ? fs::path(".") : folder, base, PriceHistoryExtension))
        return folder.empty() ? found->filename() : *found;
    return folder / (base + std::string(PriceHistoryExtension));
}

calc::PriceHistory readPriceHistoryOf(const std::string& portfolioName) {
    const fs::path file = priceHistoryPath(portfolioName);
    std::error_code ec;
    // A portfolio without a history file has an empty history and is no failure; a price that is
    // missing because of it is dealt with fund by fund in historyPrices.
    if (!fs::exists(file, ec)) return {};
    const std::optional<std::string> content = screenkit::readWholeFile(file, LargestPriceHistory);
    if (!content) throw CommandFailure(file.string() + ": cannot be read");
    return historyIn(*content, file.string());
}

// Gives one entry for each number in `funds`, in the same order, so callers can pair the two lists
// by index. The file name serves the failure message alone.
std::vector<DatedPrice> historyPrices(const Portfolio& portfolio, const std::string& file,
                                      const calc::PriceHistory& history, const CalendarDate& date,
                                      const std::vector<int>& funds) {
    std::vector<DatedPrice> prices;
    for (int k : funds) {
        float shares = 0;
        // Records count from 1 up to and including recordsHeld(), and their fund number is a
        // float, hence the cast.
        for (int d = 1; d <= portfolio.recordsHeld(); ++d)
            if (portfolio.record(d).fundNumber == static_cast<float>(k)) shares += portfolio.record(d).shares;
        const std::optional<calc::PricePoint> last = calc::lastPriceOnOrBefore(history, portfolio.fund(k).name, date);
        // Float sums need not come back to exactly 0, so the holding is compared with a threshold.
        // The absolute value makes a negative balance need a price as much as a positive one.
        if (!last && std::fabs(shares) >= calc::NoSharesThreshold)
            throw CommandFailure(priceHistoryPath(file).string() + ": no price of " + fundLabel(portfolio, k) +
                                 " on or before " + isoDateText(date));
        // The empty entry keeps the fund's place; leaving it out would shift the later prices onto
        // the wrong funds.
        prices.push_back(last ? DatedPrice{last->price, last->date} : DatedPrice{});
    }
    return prices;
}

// prices[i] must belong to funds[i], as historyPrices returns them. An entry without a date is a
// fund for which no price was found.
std::string pricesUsedText(const Portfolio& portfolio, const std::string& file, const std::vector<int>& funds,
                           const std::vector<DatedPrice>& prices) {
    std::string text = "Prices from " + priceHistoryPath(file).string() + ":\n";
    for (std::size_t i = 0; i < funds.size(); ++i) {
        const DatedPrice& p = prices[i];
        text += "  " + fundLabel(portfolio, funds[i]) + ": " +
                (p.date ? priceText(p.price) + " of " + isoDateText(*p.date) : std::string("none (no shares held)")) +
                "\n";
    }
    return text;
}

// price -------------------------------------------------------------------------

std::string priceCommand(const CommandArguments& args) {
    const std::string& file = args.operands[0];
    const float price = screenkit::figureArgument(args, "price", false);
    // Written as a negated comparison so that a NaN, which compares false with everything, is
    // refused along with 0 and negative prices.
    if (!(price > 0)) throw UsageError("--price must be more than 0");
    const CalendarDate date = dateArgument(args, "date");
    // Worked out before the portfolio is read, so that standard input, which has no history beside
    // it, is refused without being consumed.
    const fs::path history = priceHistoryPath(file);
    const auto portfolio = readPortfolio(args, file);
    const int fund = fundNamed(*portfolio, *args.value("fund"), file);
    // Recorded under the portfolio's spelling of the fund and not the one typed, because the
    // look-ups ask for portfolio.fund(k).name.
    recordPrices(history, {{date, portfolio->fund(fund).name, price}});
    return history.string() + ": " + fundLabel(*portfolio, fund) + " at " + priceText(price) + " on " +
           isoDateText(date) + "\n";
}

// prices ------------------------------------------------------------------------

std::string pricesCommand(const CommandArguments& args) {
    const std::string& file = args.operands[0];
    const fs::path historyFile = priceHistoryPath(file);
    const auto portfolio = readPortfolio(args, file);
    // An import is all or nothing: the rows are parsed and their funds resolved before
    // recordPrices is reached, so one bad row leaves the history as it was.
    if (const std::string* importName = args.value("import")) {
        if (args.has("date")) throw UsageError("--date lists prices; --import takes the dates of its rows");
        const std::string label = fileLabel(*importName);
        calc::PriceHistoryReading reading = calc::readPriceHistory(readFile(args, *importName, ".CSV", LargestPriceHistory));
        if (reading.badLine != 0)
            throw CommandFailure(label + ": line " + std::to_string(reading.badLine) + ": " + reading.problem +
                                 "; nothing was recorded");
        // The funds by the portfolio's own spelling, refused with the row that names one it lacks.
        for (std::size_t i = 0; i < reading.history.points.size(); ++i) {
            // Taken by reference because the name is replaced in place. lines[i] is the source
            // line of points[i], so the points must keep their order until this loop is done.
            calc::PricePoint& point = reading.history.points[i];
            // A positive result is the fund's number, 0 means no fund matches and a negative one
            // that several do.
            const int fund = fundMatching(*portfolio, shown(point.fund));
            if (fund <= 0)
                throw CommandFailure(label + ": line " + std::to_string(reading.lines[i]) + ": " +
                                     inQuotes(point.fund) +
                                     (fund == 0 ? " is no fund of " : " names more than one fund of ") + file +
                                     "; nothing was recorded");
            point.fund = portfolio->fund(fund).name;
        }
        recordPrices(historyFile, reading.history.points);
        return historyFile.string() + ": " +
               counted(static_cast<int>(reading.history.points.size()), "price", "prices") + " recorded\n";
    }
    // With prices of 1 and 8 March, a date of 5 March lists the one of 1 March.
    const CalendarDate date = dateArgument(args, "date");
    const calc::PriceHistory history = readPriceHistoryOf(file);
    TableWriter csv{args.tableForm(), {"fund", "price", "date"}};
    for (int k = 1; k <= portfolio->funds(); ++k) {
        const auto last = calc::lastPriceOnOrBefore(history, portfolio->fund(k).name, date);
        // A fund with no price by that date is left out of the list, whether or not shares of it
        // are held; the value command is stricter.
        if (last) csv.text(portfolio->fund(k).name).exactFigure(last->price).text(isoDateText(last->date)).endRow();
    }
    return csv.finish();
}

}  // namespace fundbook::commands
