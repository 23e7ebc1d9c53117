/*
 * Turns a program's argument list into one command's run and an exit status, and builds the usage,
 * help and error texts from the same CommandSpec data that the parser checks against.
 * handleCommandLine passes the words to runCommandLine, which answers the program-wide options or
 * finds the command by its name; runCommand then looks for help and version, parses the rest and
 * runs the command. Failures inside a command travel as exceptions, and runCommand turns them into
 * a line in `err` and a status. Output goes through an OutputSink while messages gather in `err`,
 * which handleCommandLine writes only after standard output is flushed. asksFor and parseArguments
 * walk the same words separately, so they must agree on which words are option values.
 */
#include "screenkit/cli/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <streambuf>

#include "screenkit/files/data_files.h"
#include "screenkit/text/entry_text.h"
#include "screenkit/text/number_text.h"

namespace screenkit {

namespace {

// Standard input for a command, read straight from its descriptor: std::cin would bring
// the standard streams' set-up (some 300 kB of the library touched) into every run of
// the programs, the full-screen ones too.
class StandardInputBuffer : public std::streambuf {
protected:
    // Called by the stream when the buffer is used up. It returns the first new byte without
    // consuming it, and to_int_type keeps a byte 0xFF distinct from the end-of-file value.
    int_type underflow() override {
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
            if (n > 0) {
                setg(buffer_, buffer_, buffer_ + n);
                return traits_type::to_int_type(buffer_[0]);
            }
            // A signal that interrupts the read is not the end of the input: without the retry the
            // content would be cut short there.
            if (n < 0 && errno == EINTR) continue;
            return traits_type::eof();
        }
    }

private:
    char buffer_[1 << 16];
};

constexpr const char* CsvHelp = "CSV (RFC 4180) with a header row instead of the printout";
constexpr const char* JsonHelp = "JSON: the CSV's rows as an array of objects";
constexpr const char* HtmlHelp = "one self-contained HTML page: the tables and their charts";
constexpr const char* OutputHelp = "with --html: write the page to FILE instead of standard output";
// A page is a few hundred kilobytes at most; this is only a bound on what is held.
constexpr std::size_t LargestPage = std::size_t{1} << 30;
constexpr std::size_t HelpWidth = 80;

// Words put on lines of at most 80 columns: the first starts with `first`, the others
// with `next` blanks. A word longer than a line stands alone on it.
std::string wrapped(const std::vector<std::string>& words, std::string_view first, std::size_t next) {
    std::string lines;
    std::string line(first);
    bool lineHasWord = false;
    for (const std::string& word : words) {
        // The prefix counts towards the width. A line of 70 columns still takes a word of 9 (70 +
        // 1 + 9 = 80), while a word of 10 starts a new line. Testing lineHasWord first keeps an
        // overlong word from leaving a line with nothing but its prefix.
        if (lineHasWord && line.size() + 1 + word.size() > HelpWidth) {
            lines += line + "\n";
            line = std::string(next, ' ');
            lineHasWord = false;
        }
        // `first` and the indent bring their own blanks, so a separator is needed only between
        // words.
        if (lineHasWord) line += " ";
        line += word;
        lineHasWord = true;
    }
    return lines + line + "\n";
}

// Splits at blanks only and drops the empty pieces between them: "a  b" gives "a" at 0, nothing at
// 2 and "b" at 3. An empty text gives no words.
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::string wrapped(std::string_view text, std::string_view first, std::size_t next) {
    return wrapped(wordsOf(text), first, next);
}

// The option as the user types it, "--fund NAME", or "--name" alone for a switch, which is
// recognised by its empty valueName.
std::string optionForm(const OptionSpec& option) {
    return "--" + option.name + (option.valueName.empty() ? "" : " " + option.valueName);
}

// The usage's parts, each kept on one line when the usage is wrapped: the program and
// command, each operand, each option with its value.
std::vector<std::string> usageParts(const CommandLineProgram& program, const CommandSpec& command) {
    std::vector<std::string> parts = {program.name, command.name};
    parts.insert(parts.end(), command.operands.begin(), command.operands.end());
    for (const OptionSpec& option : command.options)
        parts.push_back((option.required ? optionForm(option) : "[" + optionForm(option) + "]") +
                        (option.repeatable ? "..." : ""));
    // Where a table is the only output, --csv is accepted but changes nothing, so the usage offers
    // --json alone.
    if (command.csv == CsvOutput::Optional) parts.emplace_back("[--csv | --json]");
    if (command.csv == CsvOutput::Only) parts.emplace_back("[--json]");
    return parts;
}

std::string programUsage(const CommandLineProgram& program) {
    std::string usage = "Usage: " + program.name + " [--help | --version]\n";
    if (!program.commands.empty()) usage += "       " + program.name + " COMMAND ARGUMENTS...\n";
    return usage;
}

std::string programHelp(const CommandLineProgram& program) {
    std::string help = programUsage(program) + wrapped(program.description, "", 0) +
                       "Run it without arguments in a terminal of at least 80 x 25, from the folder that\n"
                       "holds your data files. Printouts go to NESTEGG_PRINTER (a file or device, or\n"
                       "|command for a spooler), or to PRINTER.TXT in the current folder.\n";
    if (program.commands.empty()) return help;
    help += "\nCommands print to standard output and touch no terminal:\n";
    for (const CommandSpec& command : program.commands)
        help += wrapped(usageParts(program, command), "  ", 8) + wrapped(command.summary, "      ", 6);
    help += "\"" + program.name + " COMMAND --help\" shows a command's options.\n";
    return help;
}

std::string commandHelp(const CommandLineProgram& program, const CommandSpec& command) {
    std::string help = wrapped(usageParts(program, command), "Usage: ", 7) + command.summary + "\n";
    for (const std::string& line : command.help) help += line + "\n";
    // The rows are gathered before any is printed, because the column where the texts start
    // depends on the widest form among them.
    std::vector<std::pair<std::string, std::string>> rows;
    for (const OptionSpec& option : command.options) rows.emplace_back(optionForm(option), option.help);
    if (command.csv == CsvOutput::Optional) rows.emplace_back("--csv", CsvHelp);
    if (command.csv != CsvOutput::None) rows.emplace_back("--json", JsonHelp);
    if (command.html) {
        rows.emplace_back("--html", HtmlHelp);
        rows.emplace_back("-o FILE", OutputHelp);
    }
    rows.emplace_back("-h, --help", "show this help");
    rows.emplace_back("--version", "show the program's version");
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.first.size());
    help += "\nOptions:\n";
    // Each form is padded so that all texts start in the same column, and wrapped lines continue
    // there: two blanks, the form padded to `width`, two more blanks, hence width + 4. With a
    // widest form of 10 the texts start after 14 columns.
    for (const auto& [form, text] : rows)
        help += wrapped(text, "  " + form + std::string(width - form.size() + 2, ' '), width + 4);
    help += "\nExit status: 0 done, 1 failed (the message names what failed), 2 a usage error.\n";
    return help;
}

std::string versionLine(const CommandLineProgram& program) {
    return program.name + " (NEST EGG FINANCIAL SUITE) " + NESTEGG_VERSION + "\n";
}

std::string commandList(const CommandLineProgram& program) {
    std::string list;
    for (const CommandSpec& command : program.commands) list += (list.empty() ? "" : ", ") + command.name;
    return list;
}

// The one line of a usage error outside any command.
std::string programUsageError(const CommandLineProgram& program, const std::string& what) {
    // The bracket is left open here; the branch below closes it, with the command names after it
    // when the program has commands.
    std::string line = program.name + ": " + what + "; usage: " + program.name + " [--help | --version";
    if (!program.commands.empty()) line += " | COMMAND ...], COMMAND one of " + commandList(program);
    else line += "]";
    return line + "\n";
}

// The name comes without its dashes. The result points into command.options, so it is good only as
// long as the spec is; null means that the command has no such option.
const OptionSpec* findOption(const CommandSpec& command, std::string_view name) {
    for (const OptionSpec& option : command.options)
        if (option.name == name) return &option;
    return nullptr;
}

// True when one of `forms` (--help, -h) stands where an option can, before any "--":
// an option's value that reads "--help" is a value.
bool asksFor(const CommandSpec& command, const std::vector<std::string>& words,
             std::initializer_list<std::string_view> forms) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--") return false;
        if (std::find(forms.begin(), forms.end(), word) != forms.end()) return true;
        // The page's file name is a value too, whatever it looks like.
        if (command.html && (word == "-o" || word == "--output")) {
            ++i;
            continue;
        }
        // An operand has no value after it, and "--name=value" carries its value in the same word,
        // so in neither case is a following word skipped.
        if (!word.starts_with("--") || word.find('=') != std::string::npos) continue;
        const OptionSpec* option = findOption(command, std::string_view(word).substr(2));
        // Steps over the value, so that "--fund --help" gives the option the text "--help" instead
        // of asking for help.
        if (option && !option->valueName.empty()) ++i;
    }
    return false;
}

// Checks the arguments after the command's name against its spec.
CommandArguments parseArguments(const CommandSpec& command, const std::vector<std::string>& words) {
    CommandArguments parsed;
    // A command that gives only tables counts as having asked for CSV from the start; the check of
    // --csv against --json further down has to allow for this.
    parsed.csv = command.csv == CsvOutput::Only;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "-" is an operand, since it is the name that stands for standard input, and so is
        // an empty word. After "--" even words with leading dashes land here.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            parsed.operands.push_back(word);
            continue;
        }
        // The page options are not in command.options, and "-o" has a single dash, so they must be
        // handled before the general checks below, which would refuse them. The 9 is the length of
        // "--output=".
        if (command.html && (word == "-o" || word == "--output" || word.starts_with("--output="))) {
            if (!parsed.output.empty()) throw UsageError("-o given twice");
            if (word.starts_with("--output=")) parsed.output = word.substr(9);
            else if (i + 1 == words.size()) throw UsageError(word + " needs a value (FILE)");
            else parsed.output = words[++i];
            // An empty name has to be refused: an empty `output` means "not given", both in the
            // test for a second -o and when runCommand picks the destination.
            if (parsed.output.empty()) throw UsageError(word + " needs a value (FILE)");
            continue;
        }
        if (command.html && word == "--html") {
            parsed.html = true;
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (!word.starts_with("--")) throw UsageError("unknown option " + word);
        const std::size_t equals = word.find('=');
        // Only the first equals sign separates: "--fund=A=B" has it at 6, so the name is the 4
        // characters from 2, "fund", and the value is "A=B".
        const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        if ((name == "csv" || name == "json") && command.csv != CsvOutput::None) {
            if (equals != std::string::npos) throw UsageError("--" + name + " takes no value");
            if (name == "json") parsed.json = true;
            else parsed.csv = true;
            continue;
        }
        const OptionSpec* option = findOption(command, name);
        if (!option) throw UsageError("unknown option --" + name);
        // This has to be asked before the option is stored below, or its first use would already
        // count as a second.
        if (parsed.has(name) && !option->repeatable) throw UsageError("--" + name + " given twice");
        if (option->valueName.empty()) {
            if (equals != std::string::npos) throw UsageError("--" + name + " takes no value");
            parsed.switches.insert(name);
        } else {
            // The bound is checked before `++i` takes the next word. That word is taken whatever
            // it looks like, so a figure such as "-5" can follow its option without being read as
            // an option itself.
            if (equals == std::string::npos && i + 1 == words.size())
                throw UsageError("--" + name + " needs a value (" + option->valueName + ")");
            const std::string given = equals != std::string::npos ? word.substr(equals + 1) : words[++i];
            // `values` keeps the last value given, while `repeats` collects them all in order for
            // allValues.
            parsed.values[name] = given;
            if (option->repeatable) parsed.repeats[name].push_back(given);
        }
    }
    // The operands given fill the placeholders from the left, so the count given is the index of
    // the first one missing: with one of two given, operands[1] is named.
    if (parsed.operands.size() < command.operands.size())
        throw UsageError(command.operands[parsed.operands.size()] + " missing");
    if (parsed.operands.size() > command.operands.size())
        throw UsageError("unexpected argument \"" + parsed.operands[command.operands.size()] + "\"");
    for (const OptionSpec& option : command.options)
        if (option.required && !parsed.has(option.name)) throw UsageError(optionForm(option) + " missing");
    // Limited to Optional because under Only `csv` is true without the user having typed it, and
    // --json would be refused there every time.
    if (parsed.json && parsed.csv && command.csv == CsvOutput::Optional)
        throw UsageError("--csv and --json: one form at a time");
    if (parsed.html && (parsed.json || parsed.csv))
        throw UsageError(std::string(parsed.json ? "--json" : "--csv") + " and --html: one form at a time");
    if (!parsed.output.empty() && !parsed.html) throw UsageError("-o FILE takes the --html page: give --html");
    // From here on `csv` means that a table is wanted in either form. This must follow the checks
    // above, or --json alone would look like --json together with --csv.
    if (parsed.json) parsed.csv = true;
    return parsed;
}

int runCommand(const CommandLineProgram& program, const CommandSpec& command, const std::vector<std::string>& words,
               const OutputSink& write, std::string& err, std::istream& input) {
    // Help and version are looked for before parsing, so that they work with operands or required
    // options missing. When both are given, help wins.
    if (asksFor(command, words, {"--help", "-h"})) {
        write(commandHelp(program, command));
        return ExitSuccess;
    }
    if (asksFor(command, words, {"--version"})) {
        write(versionLine(program));
        return ExitSuccess;
    }
    try {
        CommandArguments arguments = parseArguments(command, words);
        arguments.input = &input;
        // Notes collect in `err` as the command runs. If it fails later, the handlers below assign
        // to `err` instead of appending, so the notes are dropped and the single error line
        // remains. The lambda refers to this call's parameters and must not be kept beyond the
        // run.
        arguments.note = [&](const std::string& line) { err += program.name + ": " + escapedControls(line) + "\n"; };
        if (arguments.output.empty() || arguments.output == "-") {
            // `stream` takes precedence when it is set; otherwise `run` must be, and its whole
            // text is written in one piece.
            if (command.stream) command.stream(arguments, write);
            else write(command.run(arguments));
            return ExitSuccess;
        }
        // The page is held complete in memory before the file is touched, so a command that throws
        // halfway leaves an existing file as it was.
        std::string page;
        const OutputSink gather = [&page](std::string_view piece) {
            // Tested before appending, so the held page does not grow past the bound. The
            // exception passes out through the command's own code to the handler below.
            if (page.size() + piece.size() > LargestPage) throw CommandFailure("the page is larger than it can be");
            page += piece;
        };
        if (command.stream) command.stream(arguments, gather);
        else gather(command.run(arguments));
        if (!replaceFile(arguments.output, page)) throw CommandFailure(arguments.output + ": cannot be written");
        return ExitSuccess;
    } catch (const UsageError& error) {
        // This handler must stand before the one for std::exception, which would also catch a
        // UsageError and report it with status 1 and no usage.
        err = program.name + " " + command.name + ": " + error.what() + "; usage: " + commandUsage(program, command) +
              "\n";
        return ExitUsage;
    } catch (const std::exception& error) {
        // CommandFailure, or the program running out of memory: either way the command failed.
        err = program.name + ": " + error.what() + "\n";
        return ExitFailure;
    }
}

// stdio may hold the bytes back and meet the error only when flushing, so the flush counts towards
// success as well.
bool writeAll(std::FILE* stream, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

}  // namespace

// The result holds no control bytes, so escaping a text a second time changes nothing. Messages
// rely on this when they quote text that has been escaped before.
std::string escapedControls(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, bytes from 128 up are negative and would fail the test for 32; as
        // unsigned values they pass through unchanged, which keeps UTF-8 text readable.
        const auto code = static_cast<unsigned char>(ch);
        if (code >= 32 && code != 127) escaped += ch;
        else if (ch == '\n') escaped += "\\n";
        else if (ch == '\r') escaped += "\\r";
        else if (ch == '\t') escaped += "\\t";
        else {
            constexpr char Hex[] = "0123456789ABCDEF";
            // The high four bits give the first digit and the low four the second: 27 gives 1 and
            // 11, written \x1B.
            escaped += {'\\', 'x', Hex[code >> 4], Hex[code & 15]};
        }
    }
    return escaped;
}

TableForm CommandArguments::tableForm() const { return json ? TableForm::Json : TableForm::Csv; }

// Without an input stream the content is empty. Reading consumes the stream, so a second call
// after its end was reached gives an empty text.
std::string CommandArguments::standardInput(std::size_t largest) const {
    std::string content;
    char buffer[1 << 16];
    // The loop goes on at exactly `largest` bytes, because only a further read shows whether more
    // follows. It stops once the limit is passed, so at most one buffer beyond it is held.
    while (content.size() <= largest && input && *input) {
        input->read(buffer, static_cast<std::streamsize>(sizeof buffer));
        // The last read usually comes up short and sets the stream's fail state, yet its bytes
        // count; gcount tells how many there are.
        content.append(buffer, static_cast<std::size_t>(input->gcount()));
    }
    if (input && input->bad()) throw CommandFailure("standard input cannot be read");
    if (content.size() > largest) throw CommandFailure("standard input: larger than such a file can be");
    return content;
}

bool CommandArguments::has(std::string_view option) const {
    return values.find(option) != values.end() || switches.find(option) != switches.end();
}

// Null for a switch too, even when it was given: use has() for those. The pointer leads into
// `values` and lasts only as long as that entry.
const std::string* CommandArguments::value(std::string_view option) const {
    const auto found = values.find(option);
    return found == values.end() ? nullptr : &found->second;
}

// An option that is not repeatable gives a list of one, and one that was not given an empty list,
// so callers can loop without asking has() first.
std::vector<std::string> CommandArguments::allValues(std::string_view option) const {
    if (const auto found = repeats.find(option); found != repeats.end()) return found->second;
    if (const std::string* given = value(option)) return {*given};
    return {};
}

// Kept on one line without wrapping, because runCommand puts it inside the single line of a usage
// error.
std::string commandUsage(const CommandLineProgram& program, const CommandSpec& command) {
    std::string usage;
    for (const std::string& part : usageParts(program, command)) usage += (usage.empty() ? "" : " ") + part;
    return usage;
}

float figureArgument(const CommandArguments& arguments, std::string_view option, bool takesMinus) {
    const std::string* text = arguments.value(option);
    const std::string name = "--" + std::string(option);
    if (!text) throw UsageError(name + " missing");
    // Two tests in turn: the first judges how the text is written, the second whether it gives a
    // figure. Failing either one leads to the same message below.
    if (isPlainFigureText(*text, takesMinus))
        if (const auto figure = figureFromText(*text, takesMinus)) return *figure;
    throw UsageError(name + " \"" + *text + "\" is not a figure (digits, at most one point between digits" +
                     (takesMinus ? ", a minus sign first" : "") + ", at most about 3.4E+38)");
}

float termArgument(const CommandArguments& arguments, std::string_view option, bool takesMinus) {
    const float term = figureArgument(arguments, option, takesMinus);
    // Written so that anything not above zero falls through to the error. The value can be
    // dereferenced there because figureArgument has already thrown if the option is missing.
    if (term > 0) return term;
    throw UsageError("--" + std::string(option) + " \"" + *arguments.value(option) +
                     "\" is a term: it must be more than 0");
}

int runCommandLine(const CommandLineProgram& program, const std::vector<std::string>& arguments,
                   const OutputSink& write, std::string& err) {
    // The buffer is declared first so that it outlives the stream using it. Setting both up reads
    // nothing; standard input is touched only when a command asks for it.
    StandardInputBuffer buffer;
    std::istream input(&buffer);
    return runCommandLine(program, arguments, write, err, input);
}

int runCommandLine(const CommandLineProgram& program, const std::vector<std::string>& arguments,
                   const OutputSink& write, std::string& err, std::istream& input) {
    err.clear();
    // Needs at least one argument, since front() of an empty list is undefined.
    const std::string& first = arguments.front();
    if (arguments.size() == 1 && (first == "--help" || first == "-h")) {
        write(programHelp(program));
        return ExitSuccess;
    }
    if (arguments.size() == 1 && first == "--version") {
        write(versionLine(program));
        return ExitSuccess;
    }
    for (const CommandSpec& command : program.commands) {
        if (command.name == first)
            return runCommand(program, command, std::vector<std::string>(arguments.begin() + 1, arguments.end()),
                              write, err, input);
    }
    // A first word with a leading dash is reported as an argument, as is any word when the program
    // has no commands. "--help" followed by more words also ends up here, as it is answered above
    // only when it stands alone.
    const bool looksLikeCommand = !program.commands.empty() && !first.starts_with("-");
    err = programUsageError(program, (looksLikeCommand ? "unknown command \"" : "unknown argument \"") +
                                         escapedControls(first) + "\"");
    return ExitUsage;
}

int runCommandLine(const CommandLineProgram& program, const std::vector<std::string>& arguments, std::string& out,
                   std::string& err) {
    out.clear();
    const int status = runCommandLine(program, arguments, [&out](std::string_view piece) { out += piece; }, err);
    // Pieces may have reached `out` before a failure; they are cleared so that the caller gets no
    // partial output.
    if (status != ExitSuccess) out.clear();
    return status;
}

std::optional<int> handleCommandLine(int argc, const char* const* argv, const CommandLineProgram& program) {
    if (argc <= 1) return std::nullopt;
    std::string err;
    // Buffered by stdio and flushed once at the end; after a failed write the rest is dropped.
    bool written = true;
    const OutputSink toStandardOutput = [&written](std::string_view piece) {
        // Once `written` is false the && skips fwrite, so nothing more is sent after a gap.
        written = written && std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
    };
    int status = runCommandLine(program, std::vector<std::string>(argv + 1, argv + argc), toStandardOutput, err);
    // The flush is tested too, because short output may sit in the buffer until now and a full
    // disk shows only here. It also puts the output ahead of the messages written at the end.
    if (!written || std::fflush(stdout) != 0) {
        // A command that changed a file did its work all the same: a script that retried
        // on a failure would make the change twice.
        const std::string_view name = argv[1];
        const bool changed = status == ExitSuccess &&
                             std::any_of(program.commands.begin(), program.commands.end(), [name](const CommandSpec& c) {
                                 return c.name == name && c.changesFile;
                             });
        if (changed) {
            err = program.name + ": " + std::string(name) +
                  " was done and the file changed, but its confirmation could not be written to standard output\n";
        } else {
            err = program.name + ": standard output cannot be written\n";
            status = ExitFailure;
        }
    }
    // The result is not used: with standard error failing there is nowhere left to report it, and
    // the status stands.
    writeAll(stderr, err);
    return status;
}

}  // namespace screenkit
