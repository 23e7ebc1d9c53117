/*
 * Carries portfolio files between disk and commands, and turns what the user typed into funds and
 * file texts. Bytes from readFile become a portfolio in portfolioOf; updatePortfolio puts its
 * bytes through the same check, lets the command's change work on the result and turns it back
 * into bytes, all inside one updateFile call. Names stay in code page 437 in the portfolio and
 * become UTF-8 for messages and matching. Failures leave as exceptions whose message the command
 * can show, except in readText, which returns its refusal for the caller to word.
 */
#include "fundbook/command_support.h"

#include "fundbook/calc/portfolio_file.h"
#include "fundbook/dialect.h"
#include "screenkit/files/data_files.h"
#include "screenkit/files/disk_file.h"
#include "screenkit/files/safe_save.h"
#include "screenkit/text/cp437.h"
#include "screenkit/text/data_file_text.h"
#include "screenkit/text/entry_text.h"

namespace fundbook::commands {

namespace fs = std::filesystem;

namespace {

// The longest name or date the entry screens take and the file holds.
constexpr std::size_t LongestText = screenkit::LongestFileText;

// A save in place cut short leaves the whole old file beside: said, and left for the user.
void noteLeftoverCopies(const CommandArguments& args, const fs::path& file) {
    // Links are followed first, so the copies are looked for beside the real file and not beside
    // the link.
    if (const std::optional<fs::path> end = screenkit::followLinks(file))
        for (const fs::path& copy : screenkit::leftoverCopies(*end))
            args.note(file.string() + ": a save cut short left the old file's copy " + copy.string());
}

}  // namespace

bool entryTakesMinus() { return fundbookDialect().entryTakesMinus; }

std::string shown(std::string_view cp437) { return screenkit::cp437ToUtf8Exactly(cp437); }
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
    // The failed read does not say why, so the size is asked for now, just to choose the message.
    // If that fails too, the file counts as unreadable.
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
    // Reached when no file was found: "SAVINGS" becomes "SAVINGS.FLD", while "SAVINGS.DAT" stays
    // as it is.
    if (!path.has_extension()) path += ".FLD";
    return path;
}

std::string updatePortfolio(const CommandArguments& args, const fs::path& path, const PortfolioChange& change) {
    const std::string file = path.string();
    noteLeftoverCopies(args, path);
    std::string confirmation;
    try {
        // The reading, the change and the new bytes belong in this callback, so that the change
        // works on the content the update itself read. With no file, `portfolio` goes to the
        // change as null, and the change must put one there before it returns, as it is saved
        // straight after.
        screenkit::updateFile(path, LargestPortfolioFile, [&](const std::optional<std::string>& current) {
            std::unique_ptr<Portfolio> portfolio;
            if (current) portfolio = portfolioOf(*current, file);
            confirmation = change(portfolio);
            const std::string bytes = savePortfolio(*portfolio);
            // Empty bytes are savePortfolio's sign of failure; throwing here keeps them from being
            // returned as the new content.
            if (bytes.empty()) throw CommandFailure(file + ": the portfolio holds a value the file cannot keep");
            return bytes;
        });
    } catch (const screenkit::FileUpdateFailure& failure) {
        throw CommandFailure(failure.what());
    }
    return confirmation;
}

bool allDigits(std::string_view text) {
    // Signs, spaces and empty text give false, so fundMatching can pass what is accepted to
    // std::stoi.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

int fundMatching(const Portfolio& portfolio, const std::string& text) {
    // A number in range wins over a name, so "3" is fund 3 even if another fund is called "3", and
    // "07" is fund 7. With 12 funds, "45" is out of range and is tried as a name, as is a longer
    // one such as "1999".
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
    // Ambiguous is not 0 either, so two funds of the same exact spelling end the search here,
    // without trying letter case.
    if (exact != 0) return exact;
    // Letter case, for the letters code page 437 has in both cases.
    const std::optional<std::string> typed = screenkit::utf8ToCp437(text);
    if (!typed) return 0;
    const std::string lower = screenkit::cp437LowerCase(*typed);
    return unique([&](const std::string& name) {
        const std::optional<std::string> cp437 = screenkit::utf8ToCp437(name);
        return cp437 && screenkit::cp437LowerCase(*cp437) == lower;
    });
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
    // The fund number is kept as a float; adding a half before the cut rounds it, so 2.9999 gives
    // 3 and not 2.
    return "record " + std::to_string(record) + " (" + shown(r.dateText) + ", " +
           fundLabel(portfolio, static_cast<int>(r.fundNumber + 0.5f)) + ")";
}

[[noreturn]] void arithmeticFailure(const std::string& file, calc::ArithmeticFault fault, const std::string& where) {
    throw CommandFailure(fileLabel(file) + ": arithmetic error (" + calc::faultName(fault) + ") at " + where);
}

TextReading readText(std::string_view utf8, TextRules rules) {
    // Looks at the raw bytes, before the conversion can turn signs into control bytes of the code
    // page. Without the cast, bytes above 127 would count as below 32 where char is signed, and
    // accented letters would be refused.
    for (char ch : utf8)
        if (static_cast<unsigned char>(ch) < 32 || ch == 127) return {std::nullopt, "it holds a control character"};
    std::optional<std::string> text = screenkit::utf8ToCp437(utf8);
    if (!text) return {std::nullopt, "it holds a character code page 437 has not, or is not UTF-8"};
    for (char ch : *text) {
        const auto code = static_cast<unsigned char>(ch);
        if (ch == '"') return {std::nullopt, "it holds a double quote, which the file cannot keep"};
        if (rules == TextRules::Entry && (code < 32 || code == 127))
            return {std::nullopt, "it holds the sign of a control byte, which the entry does not take"};
        // For entry texts the line ends were already refused just above; this test is what stops
        // them under the File rules, which let other control bytes through.
        if (ch == '\r' || ch == '\n' || ch == screenkit::EndOfFileByte)
            return {std::nullopt,
                    "it holds the sign of a line end or of the end-of-file byte, which the file cannot keep"};
    }
    // Measured after the conversion, where each character is one byte: an accented letter of two
    // UTF-8 bytes counts once. A text of exactly LongestText is taken.
    if (text->size() > LongestText)
        return {std::nullopt, "it is longer than " + std::to_string(LongestText) + " characters"};
    return {std::move(text), ""};
}

std::string counted(int count, std::string_view one, std::string_view many) {
    // Zero takes the plural: "0 funds".
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace fundbook::commands
