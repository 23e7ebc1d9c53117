/*
 * Drives the shared command line parser with a small made-up program and then with the real
 * command tables of fundbook and finplan. The made-up commands echo the arguments they are handed,
 * so the output shows how each argument was sorted. Wrong usage gives status 2 and a one-line
 * message with the usage, while a command that fails gives status 1. In both cases standard output
 * stays empty. Help, version, column width, escaping of control bytes and HTML pages written to a
 * file are covered as well.
 */
#include "screenkit/cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finplan/commands.h"
#include "fundbook/commands.h"
#include "support/command_run.h"
#include "support/temp_folder.h"

using screenkit::CommandArguments;
using screenkit::CommandLineProgram;
using screenkit::CsvOutput;

namespace {

// What a command was handed, in one line.
std::string echo(const CommandArguments& args) {
    // The order is fixed: operands, then options with values, then switches, then the output form.
    // Values come out by option name and not as typed, so --rate before --label still echoes label
    // first.
    std::string line;
    for (const std::string& operand : args.operands) line += operand + "|";
    for (const auto& [name, value] : args.values) line += name + "=" + value + "|";
    for (const std::string& name : args.switches) line += name + "|";
    // At most one form is set by the time a command runs, so the order of these tests decides
    // nothing. With none set the form is text.
    return line + (args.json ? "json" : args.csv ? "csv" : args.html ? "html" : "text") + "\n";
}

// Two commands cover the two CSV modes: sum has text with CSV as a choice, dump has no text form.
// The fourth field of rate marks it as required.
CommandLineProgram toy() {
    CommandLineProgram program{"toy", "toy, a program for tests.", {}};
    program.commands.push_back({"sum",
                                {"FILE"},
                                {{"rate", "R", "a rate", true}, {"label", "TEXT", "a label"}, {"loud", "", "a switch"}},
                                CsvOutput::Optional,
                                "Adds.",
                                {"More about sum."},
                                [](const CommandArguments& args) {
                                    // The one operand that makes the command fail after its
                                    // arguments were accepted, for the status 1 case.
                                    if (args.operands[0] == "fail") throw screenkit::CommandFailure("fail: not there");
                                    // Called only for its check: a rate that is no figure ends the
                                    // command here with a usage error. The echo prints the rate as
                                    // typed, so 0.5 stays "0.5".
                                    screenkit::figureArgument(args, "rate", true);
                                    return echo(args);
                                }});
    // Without any option dump already reports csv, and --csv is accepted but changes nothing.
    program.commands.push_back({"dump", {}, {}, CsvOutput::Only, "Dumps.", {}, echo});
    return program;
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Builds the program afresh for each call and collects both output streams as strings, so no case
// can see what another left behind.
Outcome run(const std::vector<std::string>& args) {
    Outcome r{};
    r.status = screenkit::runCommandLine(toy(), args, r.out, r.err);
    return r;
}

}  // namespace

TEST(CommandLine, HelpForTheProgramAndEachCommandGoesToStandardOutput) {
    const Outcome program = run({"--help"});
    EXPECT_EQ(program.status, 0);
    EXPECT_TRUE(program.out.starts_with("Usage: toy [--help | --version]\n       toy COMMAND ARGUMENTS...\n"));
    EXPECT_NE(program.out.find("  toy sum FILE --rate R [--label TEXT] [--loud] [--csv | --json]\n      Adds.\n"),
              std::string::npos);
    EXPECT_NE(program.out.find("  toy dump [--json]\n      Dumps.\n"), std::string::npos);
    EXPECT_EQ(program.err, "");

    // Asked for where an option can stand after the command, even with the arguments wrong.
    const Outcome sum = run({"sum", "--colour", "--help"});
    EXPECT_EQ(sum.status, 0);
    EXPECT_TRUE(sum.out.starts_with("Usage: toy sum FILE --rate R [--label TEXT] [--loud] [--csv | --json]\nAdds.\n"
                                    "More about sum.\n\nOptions:\n  --rate R      a rate\n"));
    EXPECT_NE(sum.out.find("  --csv  "), std::string::npos);
    EXPECT_NE(sum.out.find("  --json  "), std::string::npos);
    // CSV is the only plain form of dump, so its help has no --csv to offer.
    EXPECT_EQ(run({"dump", "--help"}).out.find("--csv"), std::string::npos);

    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("toy (NEST EGG FINANCIAL SUITE) ")) << version.out;
}

// The cases pin down where a word stops being an option: after an option that takes a value, after
// an equals sign, and after a lone "--".
TEST(CommandLine, OperandsOptionsSwitchesAndCsvReachTheCommand) {
    struct Case {
        std::vector<std::string> args;
        std::string echoed;
    };
    const std::vector<Case> cases = {
        {{"sum", "F", "--rate", "5"}, "F|rate=5|text\n"},
        {{"sum", "--loud", "--rate=0.5", "--csv", "F", "--label", "a b"}, "F|label=a b|rate=0.5|loud|csv\n"},
        {{"sum", "F", "--rate", "1", "--json"}, "F|rate=1|json\n"},
        // "--help" as an option's value is that value.
        {{"sum", "F", "--label", "--help", "--rate", "1"}, "F|label=--help|rate=1|text\n"},
        {{"sum", "F", "--rate", "1", "--label=--help"}, "F|label=--help|rate=1|text\n"},
        // A value may begin with a minus; after "--" everything is an operand.
        {{"sum", "--rate", "-5", "--", "--help"}, "--help|rate=-5|text\n"},
        {{"dump"}, "csv\n"},
        {{"dump", "--csv"}, "csv\n"},
        {{"dump", "--json"}, "json\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.echoed);
    }
}

// A message names the command, the first thing wrong and the usage, on one line. When no command
// was recognised, the program's own usage with its list of commands takes the place of the
// command's.
TEST(CommandLine, UsageErrorsAreOneLineWithTheCommandsUsageAndStatusTwo) {
    const std::string sumUsage = "; usage: toy sum FILE --rate R [--label TEXT] [--loud] [--csv | --json]\n";
    const std::string programUsage = "; usage: toy [--help | --version | COMMAND ...], COMMAND one of sum, dump\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // In the case with --label --help the second word is the label's value, so no help is shown
    // and the missing FILE is reported. --version counts only on its own, so with "now" behind it,
    // it is an unknown argument.
    const std::vector<Case> cases = {
        {{"sum", "F"}, "toy sum: --rate R missing" + sumUsage},
        {{"sum", "--rate", "1"}, "toy sum: FILE missing" + sumUsage},
        {{"sum", "F", "G", "--rate", "1"}, "toy sum: unexpected argument \"G\"" + sumUsage},
        {{"sum", "F", "--rate", "1", "--rate=2"}, "toy sum: --rate given twice" + sumUsage},
        {{"sum", "F", "--rate"}, "toy sum: --rate needs a value (R)" + sumUsage},
        {{"sum", "F", "--rate", "1", "--loud=yes"}, "toy sum: --loud takes no value" + sumUsage},
        {{"sum", "F", "--rate", "1", "--colour", "red"}, "toy sum: unknown option --colour" + sumUsage},
        {{"sum", "F", "--rate", "1", "-x"}, "toy sum: unknown option -x" + sumUsage},
        {{"sum", "F", "--rate", "1.5x"},
         "toy sum: --rate \"1.5x\" is not a figure (digits, at most one point between digits, a minus sign first, "
         "at most about 3.4E+38)" + sumUsage},
        {{"sum", "F", "--rate", "1", "--csv", "--json"}, "toy sum: --csv and --json: one form at a time" + sumUsage},
        {{"sum", "--label", "--help"}, "toy sum: FILE missing" + sumUsage},
        {{"dump", "--csv=yes"}, "toy dump: --csv takes no value; usage: toy dump [--json]\n"},
        {{"bogus"}, "toy: unknown command \"bogus\"" + programUsage},
        {{"--version", "now"}, "toy: unknown argument \"--version\"" + programUsage},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // A program without commands says only what it takes.
    std::string out;
    std::string err;
    // The message must not offer COMMAND when the list of commands is empty.
    EXPECT_EQ(screenkit::runCommandLine({"plain", "plain, no commands.", {}}, {"x"}, out, err), 2);
    EXPECT_EQ(err, "plain: unknown argument \"x\"; usage: plain [--help | --version]\n");
}

// The arguments were right, so the message carries no usage and starts with the program's name
// alone, without the command's.
TEST(CommandLine, AFailedCommandNamesWhatFailedWithStatusOneAndNoOutput) {
    const Outcome r = run({"sum", "fail", "--rate", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "toy: fail: not there\n");
    EXPECT_EQ(r.out, "");
}

// Every line of every help of both programs fits a terminal of 80 columns.
TEST(CommandLine, EveryHelpOfBothProgramsFitsEightyColumns) {
    // The real programs are used here, so a new command or a longer option text in either is
    // measured without changing this case.
    for (const CommandLineProgram& program : {fundbook::fundbookCommandLine(), finplan::finplanCommandLine()}) {
        SCOPED_TRACE(program.name);
        // Compared with an empty list instead of by count, so that a failure prints the lines that
        // are too long.
        EXPECT_EQ(testing_support::helpLinesPastEightyColumns(program), std::vector<std::string>{});
    }
    // A long usage is wrapped between its parts, never inside one.
    const testing_support::CommandRun add = testing_support::runCommand(fundbook::fundbookCommandLine(), {"add", "--help"});
    // The break falls between two bracketed options, and the next line is indented by seven
    // columns to stand under the program's name.
    EXPECT_TRUE(add.out.starts_with("Usage: fundbook add FILE.FLD --fund FUND --type T [--date \"YY MM DD\"]\n"
                                    "       [--price P] [--shares N] [--fees F] [--dividends D]\n"))
        << add.out;
}

// Every command of both programs answers --version and -h as the program does.
TEST(CommandLine, EveryCommandTakesVersionAndShortHelp) {
    // The commands are taken from the program's own table, so one added later is covered as well.
    for (const CommandLineProgram& program : {fundbook::fundbookCommandLine(), finplan::finplanCommandLine()}) {
        const std::string version = testing_support::runCommand(program, {"--version"}).out;
        EXPECT_TRUE(version.starts_with(program.name + " (NEST EGG FINANCIAL SUITE) ")) << version;
        EXPECT_EQ(testing_support::runCommand(program, {"-h"}).out,
                  testing_support::runCommand(program, {"--help"}).out);
        for (const screenkit::CommandSpec& command : program.commands) {
            SCOPED_TRACE(program.name + " " + command.name);
            // No operands are given, so the version has to be answered before missing arguments
            // are noticed.
            const testing_support::CommandRun asked = testing_support::runCommand(program, {command.name, "--version"});
            EXPECT_EQ(asked.status, 0) << asked.err;
            // A command has no version of its own: the line must equal the program's.
            EXPECT_EQ(asked.out, version);
            const testing_support::CommandRun help = testing_support::runCommand(program, {command.name, "--help"});
            EXPECT_EQ(testing_support::runCommand(program, {command.name, "-h"}).out, help.out);
            EXPECT_NE(help.out.find("  --version "), std::string::npos);
        }
    }
}

// A value quoted in a message keeps the message one line, and whole past a byte 0.
TEST(CommandLine, ControlBytesInAMessageAreShownEscaped) {
    const CommandLineProgram program = toy();
    // The length is needed: built from the literal alone, the string would end at the byte 0 and
    // hold only "a".
    const std::string nul("a\0b", 3);
    // Here err is only the start of the message, and the usage behind it is left out. Newline, tab
    // and carriage return are shown by their letters, other control bytes as \x with two capital
    // hex digits, so byte 1B becomes \x1B.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"sum", "x", "--rate", "1\n2"}, "toy sum: --rate \"1\\n2\" is not a figure"},
        {{"sum", "x", "--rate", nul}, "toy sum: --rate \"a\\x00b\" is not a figure"},
        {{"sum", "x", "--rate", "1", "--colour\t\x1b\x7f"}, "toy sum: unknown option --colour\\t\\x1B\\x7F;"},
        {{"no\rsuch"}, "toy: unknown command \"no\\rsuch\";"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const testing_support::CommandRun run = testing_support::runCommand(program, c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
        // The first newline must also be the last character: one let through from an argument
        // would be found earlier and split the message.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

// Works in a temporary folder because -o writes real files.
class CommandLinePage : public testing_support::InTempFolder {
protected:
    // Hides the free run above and adds a page command that can give HTML. The shared toy stays
    // without one, so sum can show that --html is unknown where a command does not offer it.
    static Outcome run(const std::vector<std::string>& args) {
        CommandLineProgram program = toy();
        program.commands.push_back({"page", {}, {{"rate", "R", "a rate"}}, CsvOutput::Optional, "Pages.", {}, echo});
        // Offering HTML is a flag of its own beside the CSV mode, set on the command just added.
        program.commands.back().html = true;
        Outcome r{};
        r.status = screenkit::runCommandLine(program, args, r.out, r.err);
        return r;
    }
};

TEST_F(CommandLinePage, HtmlIsAFormOfItsOwnAndMinusOPutsItInAFileWhole) {
    // A file name of "-" means standard output. Any other name leaves standard output empty, as
    // the page goes to the file. Bad combinations are usage errors with status 2, but a file that
    // cannot be written is a failure with status 1 and no usage.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"page", "--html"}, 0, "html\n", ""},
        {{"page", "--html", "-o", "-"}, 0, "html\n", ""},
        {{"page", "--rate", "2", "--html", "-o", "PAGE.HTML"}, 0, "", ""},
        // A file may be named like an option: it is -o's value, no request for help.
        {{"page", "--html", "--output", "--help"}, 0, "", ""},
        {{"page", "--html", "--csv"}, 2, "", "toy page: --csv and --html: one form at a time; usage: toy page [--rate R] [--csv | --json]\n"},
        {{"page", "--json", "--html"}, 2, "", "toy page: --json and --html: one form at a time; usage: toy page [--rate R] [--csv | --json]\n"},
        {{"page", "-o", "PAGE.HTML"}, 2, "", "toy page: -o FILE takes the --html page: give --html; usage: toy page [--rate R] [--csv | --json]\n"},
        {{"page", "--html", "-o"}, 2, "", "toy page: -o needs a value (FILE); usage: toy page [--rate R] [--csv | --json]\n"},
        {{"page", "--html", "-o", "A", "--output=B"}, 2, "", "toy page: -o given twice; usage: toy page [--rate R] [--csv | --json]\n"},
        {{"sum", "F", "--rate", "1", "--html"}, 2, "", "toy sum: unknown option --html; usage: toy sum FILE --rate R [--label TEXT] [--loud] [--csv | --json]\n"},
        {{"page", "--html", "-o", "NO/SUCH/FOLDER/PAGE.HTML"}, 1, "", "toy: NO/SUCH/FOLDER/PAGE.HTML: cannot be written\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back();
        EXPECT_EQ(r.out, c.out) << c.args.back();
        EXPECT_EQ(r.err, c.err) << c.args.back();
    }
    // Read only after all the cases have run: the later call that names PAGE.HTML without --html
    // was refused and must have left the page of the earlier one in place.
    EXPECT_EQ(readBytes("PAGE.HTML"), "rate=2|html\n");
    // The word after --output became a file name, and the file holds the page, not a help text.
    EXPECT_EQ(readBytes("--help"), "html\n");
    const Outcome help = run({"page", "--help"});
    EXPECT_NE(help.out.find("  --html      one self-contained HTML page"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("  -o FILE     with --html: write the page to FILE"), std::string::npos) << help.out;
}
