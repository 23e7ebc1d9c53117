#include "fundbook/command_support.h"

#include "fundbook/calc/portfolio_file.h"
#include "fundbook/dialect.h"
#include "screenkit/files/data_files.h"
#include "screenkit/files/disk_file.h"
#include "screenkit/files/safe_save.h"
#include "screenkit/text/cp437.h"
#include "screenkit/text/entry_text.h"

namespace fundbook::commands {

namespace fs = std::filesystem;

namespace {

// What the entry screens take in a fund name or a date: printable characters, no
// double quote (the file cannot hold one), at most 255 of them.
constexpr std::size_t LongestEntryText = 255;

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return lower;
}

// A save in place cut short leaves the whole old file beside: said, and left for the user.
void noteLeftoverCopies(const CommandArguments& args, const fs::path& file) {
    if (const std::optional<fs::path> end = screenkit::followLinks(file))
        for (const fs::path& copy : screenkit::leftoverCopies(*end))
            args.note(file.string() + ": a save cut short left the old file's copy " + copy.string());
}

}  // namespace

bool entryTakesMinus() { return fundbookDialect().entryTakesMinus; }

std::string shown(std::string_view cp437) { return screenkit::cp437ToUtf8(cp437); }
std::string inQuotes(std::string_view cp437) { return "\"" + shown(cp437) + "\""; }

std::string fileLabel(const std::string& name) { return name == StandardInputName ? "standard input" : name; }

std::string readFile(const CommandArguments& args, const std::string& name, std::string_view extension,
                     std::size_t largest) {
    if (name == StandardInputName) return args.standardInput(largest);
    const std::optional<fs::path> path = screenkit::findNamedDataFile(name, extension);
    if (!path) throw CommandFailure(name + ": no such file");
    noteLeftoverCopies(args, *path);
    std::optional<std::string> content = screenkit::readWholeFile(*path, largest);
    if (content) return std::move(*content);
    std::error_code ec;
    const auto size = fs::file_size(*path, ec);
    if (!ec && size > largest) throw CommandFailure(name + ": larger than such a file can be");
    throw CommandFailure(name + ": cannot be read");
}

std::unique_ptr<Portfolio> portfolioOf(const std::string& content, const std::string& label) {
    if (screenkit::holdsNoData(content)) throw NotAPortfolio(label + ": holds no data");
    auto portfolio = std::make_unique<Portfolio>();
    if (!loadPortfolio(content, *portfolio)) throw NotAPortfolio(label + ": not a portfolio file, or damaged");
    return portfolio;
}

std::unique_ptr<Portfolio> readPortfolio(const CommandArguments& args, const std::string& name) {
    return portfolioOf(readFile(args, name, ".FLD", LargestPortfolioFile), fileLabel(name));
}

fs::path portfolioPath(const std::string& name) {
    if (name == StandardInputName) throw UsageError("a portfolio to write cannot be standard input");
    if (const auto found = screenkit::findNamedDataFile(name, ".FLD")) return *found;
    fs::path path(name);
    if (!path.has_extension()) path += ".FLD";
    return path;
}

std::string updatePortfolio(const CommandArguments& args, const fs::path& path, const PortfolioChange& change) {
    const std::string file = path.string();
    noteLeftoverCopies(args, path);
    std::string confirmation;
    try {
        screenkit::updateFile(path, LargestPortfolioFile, [&](const std::optional<std::string>& current) {
            std::unique_ptr<Portfolio> portfolio;
            if (current) portfolio = portfolioOf(*current, file);
            confirmation = change(portfolio);
            const std::string bytes = savePortfolio(*portfolio);
            if (bytes.empty()) throw CommandFailure(file + ": the portfolio holds a value the file cannot keep");
            return bytes;
        });
    } catch (const screenkit::FileUpdateFailure& failure) {
        throw CommandFailure(failure.what());
    }
    return confirmation;
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

int fundMatching(const Portfolio& portfolio, const std::string& text) {
    if (allDigits(text) && text.size() <= 2) {
        const int number = std::stoi(text);
        if (number >= 1 && number <= portfolio.funds()) return number;
    }
    const auto unique = [&](auto&& same) {
        int found = 0;
        for (int k = 1; k <= portfolio.funds(); ++k) {
            if (!same(shown(portfolio.fund(k).name))) continue;
            if (found != 0) return static_cast<int>(FundMatch::Ambiguous);
            found = k;
        }
        return found;
    };
    const int exact = unique([&](const std::string& name) { return name == text; });
    if (exact != 0) return exact;
    const std::string lower = lowerCase(text);
    return unique([&](const std::string& name) { return lowerCase(name) == lower; });
}

int fundNamed(const Portfolio& portfolio, const std::string& text, const std::string& file) {
    const int found = fundMatching(portfolio, text);
    if (found == static_cast<int>(FundMatch::Ambiguous))
        throw CommandFailure(fileLabel(file) + ": more than one fund is named \"" + text + "\"");
    if (found == 0) throw CommandFailure(fileLabel(file) + ": no fund numbered or named \"" + text + "\"");
    return found;
}

std::string fundLabel(const Portfolio& portfolio, int fund) {
    return "fund " + std::to_string(fund) + " " + inQuotes(portfolio.fund(fund).name);
}

std::string recordLabel(const Portfolio& portfolio, int record) {
    const TransactionRecord& r = portfolio.record(record);
    return "record " + std::to_string(record) + " (" + shown(r.dateText) + ", " +
           fundLabel(portfolio, static_cast<int>(r.fundNumber + 0.5f)) + ")";
}

[[noreturn]] void arithmeticFailure(const std::string& file, calc::ArithmeticFault fault, const std::string& where) {
    throw CommandFailure(fileLabel(file) + ": arithmetic error (" + calc::faultName(fault) + ") at " + where);
}

std::optional<std::string> entryText(std::string_view utf8) {
    std::optional<std::string> text = screenkit::utf8ToCp437(utf8);
    if (!text || text->size() > LongestEntryText) return std::nullopt;
    for (char ch : *text)
        if (static_cast<unsigned char>(ch) < 32 || ch == 127 || ch == '"') return std::nullopt;
    return text;
}

}  // namespace fundbook::commands
