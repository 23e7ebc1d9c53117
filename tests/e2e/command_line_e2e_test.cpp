// The built programs run with a command, as a script would run them: no terminal at
// all (a session of their own, standard input from /dev/null, output into pipes).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a run left behind. The status stays -1 when the pipes could not be made, which matches no
// status the tests expect.
struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs argv in `folder` and gathers both outputs until it ends. One still running at
// `limit` is killed, and the test fails naming it.
Finished runDetached(const fs::path& folder, const std::vector<std::string>& argv,
                     std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    // Index 0 of a pipe is its read end, kept by the parent; index 1 is the write end, which
    // becomes the child's output.
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
    // The built programs' folders come first, so that a shell line naming plain fundbook or
    // finplan finds these and not an installed copy.
    const std::string path = fs::path(FUNDBOOK_BINARY).parent_path().string() + ":" +
                             fs::path(FINPLAN_BINARY).parent_path().string() + ":/usr/bin:/bin";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();  // no controlling terminal to fall back on
        // Reading /dev/null gives end of file at once, so a program that asks for input cannot
        // hang on it.
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        // 126 and 127 follow the shell's habit for a command that could not be started. _exit
        // leaves the test process's buffers and exit handlers, copied by the fork, alone.
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::setenv("PATH", path.c_str(), 1);
        ::unsetenv("NESTEGG_PRINTER");
        // execv wants a list closed by a null pointer. The pointers borrow argv's strings, which
        // live until the program is replaced. It does not search PATH, so argv[0] has to be a
        // path.
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    Finished done;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&done.out, &done.err};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Counts the pipes not yet at their end. The parent closed its own write ends above; otherwise
    // read would never report an end, even after the child had gone.
    int open = 2;
    int status = 0;
    for (;;) {
        // The exit is asked for after both pipes have ended, so that output still waiting in them
        // is not lost. An exit found here also wins over a deadline passed in the same round.
        if (open == 0 && ::waitpid(pid, &status, WNOHANG) == pid) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            std::string command;
            for (const std::string& arg : argv) command += (command.empty() ? "" : " ") + arg;
            // ADD_FAILURE records the failure and goes on, so the child is still killed and
            // reaped, and the caller still gets what it wrote until then.
            ADD_FAILURE() << "\"" << command << "\" still running after " << limit.count() << " ms: killed";
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        // Both outputs are closed but the program has not ended: there is nothing left to poll, so
        // look again in 10 ms.
        if (open == 0) {
            ::usleep(10000);
            continue;
        }
        // The wait is cut to 200 ms so that a silent program still meets its deadline. A time-out
        // or an interrupted poll simply starts the next round.
        if (::poll(fds, 2, 200) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP may come without POLLIN when the writer has closed and nothing is left; the
            // read below then returns 0 and ends this pipe. Both pipes are served in a round, so
            // neither fills up and blocks the child.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                // poll skips a negative descriptor, and the closing loop at the end uses the same
                // mark to avoid closing it twice.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // Pipes are still open here when the deadline cut the run short.
    for (const pollfd& fd : fds)
        if (fd.fd >= 0) ::close(fd.fd);
    // A death by signal is told as a shell tells it: SIGKILL, 9, gives 137.
    done.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return done;
}

// Gives every test a new folder with its own copy of SAMPLE.FLD, so that commands may write files
// without touching the source data or meeting another test's leftovers.
class ProgramCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the clock together keep test programs running side by side out of
        // each other's folders.
        folder_ = fs::temp_directory_path() /
                  ("nestegg-cli-" + std::to_string(::getpid()) + "-" +
                   std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(folder_);
        fs::copy_file(fs::path(NESTEGG_SOURCE_DIR) / "data" / "samples" / "SAMPLE.FLD", folder_ / "SAMPLE.FLD");
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so a leftover
        // folder does not fail the test.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // Replaces the bare program name by the built binary's path, since execv would not look it up;
    // the arguments stay as given.
    Finished run(std::vector<std::string> argv) {
        if (argv[0] == "fundbook") argv[0] = FUNDBOOK_BINARY;
        if (argv[0] == "finplan") argv[0] = FINPLAN_BINARY;
        return runDetached(folder_, argv);
    }
    // A sorted set, so that comparisons do not depend on the order in which the folder lists its
    // files.
    std::set<std::string> filesHere() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
        return names;
    }
    fs::path folder_;
};

// Drops carriage returns and the blanks before a line's end, so that "a  \r\nb" becomes "a\nb\n".
// The added line feed flushes the last line; a text that already ends in one gains an empty line,
// so a missing final line break still shows as a difference.
std::string withoutTrailingBlanks(const std::string& text) {
    std::string result;
    std::string line;
    for (char ch : text + "\n") {
        if (ch == '\r') continue;
        if (ch != '\n') {
            line.push_back(ch);
            continue;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        result += line + "\n";
        line.clear();
    }
    return result;
}

}  // namespace

TEST_F(ProgramCommands, ACommandStillRunningAtItsDeadlineIsKilledAndNamed) {
    ::testing::TestPartResultArray failures;
    Finished done;
    {
        // While this object lives, failures of this thread go into the array instead of failing
        // the test. The block ends it before the checks below, which must count as usual.
        const ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        done = runDetached(folder_, {"/bin/sleep", "600"}, std::chrono::milliseconds(100));
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("\"/bin/sleep 600\" still running"),
              std::string::npos)
        << failures.GetTestPartResult(0).message();
    EXPECT_EQ(done.status, 128 + SIGKILL);
}

// Every "$ " line of the README's console examples, run as written, prints what follows it.
TEST_F(ProgramCommands, ReadmeExamplesPrintWhatTheReadmeShows) {
    std::ifstream in(fs::path(NESTEGG_SOURCE_DIR) / "README.md");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    int examples = 0;
    bool inBlock = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "```console") inBlock = true;
        // A bare fence closes a console block; where it opens a plain block instead, it leaves
        // that block unread too.
        if (lines[i] == "```") inBlock = false;
        if (!inBlock || !lines[i].starts_with("$ ")) continue;
        std::string expected;
        // The expected output runs to the next command or the closing fence. These lines are
        // passed over by the outer loop, as they do not start with "$ ".
        for (std::size_t j = i + 1; j < lines.size() && lines[j] != "```" && !lines[j].starts_with("$ "); ++j)
            expected += lines[j] + "\n";
        // The examples share one folder and run in the README's order, so a later one can use
        // files an earlier one wrote.
        const Finished done = runDetached(folder_, {"/bin/sh", "-c", lines[i].substr(2)});
        EXPECT_EQ(withoutTrailingBlanks(done.out + done.err), withoutTrailingBlanks(expected)) << lines[i];
        ++examples;
    }
    // Without a minimum, a README whose fences no longer match would pass with no example run.
    EXPECT_GE(examples, 3);
    // Nothing but what the examples wrote themselves: no printout, no rescue copy.
    EXPECT_EQ(filesHere(),
              (std::set<std::string>{"SAMPLE.FLD", "PRICES.CSV", "SAMPLE.CSV", "COPY.FLD", "COPY.PRC", "OLD.FLD"}));
}

TEST_F(ProgramCommands, ACommandNeedsNoTerminalWhereTheFullScreenProgramDoes) {
    const Finished report = run({"fundbook", "transactions", "SAMPLE.FLD", "--csv"});
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.err, "");
    EXPECT_TRUE(report.out.starts_with("row,record,fund,"));
    // No escape character means no screen control sequences in output meant for a script.
    EXPECT_EQ(report.out.find('\x1b'), std::string::npos);

    const Finished screen = run({"fundbook"});
    EXPECT_EQ(screen.status, 1);
    EXPECT_EQ(screen.out, "");
}

TEST_F(ProgramCommands, StatusesAndMessagesOfTheBuiltPrograms) {
    struct Case {
        std::vector<std::string> argv;
        int status;
        // Only the start of the output is compared, but an empty one demands that nothing was
        // printed; the error text must match whole.
        std::string outStart;
        std::string err;
    };
    // Status 2 goes with arguments the program does not understand, 1 with a well-formed command
    // whose work fails, 0 with success. The failure messages use argv[1], so a case needs at least
    // two words.
    const std::vector<Case> cases = {
        {{"fundbook", "--help"}, 0, "Usage: fundbook [--help | --version]\n", ""},
        {{"fundbook", "value", "--help"}, 0,
         "Usage: fundbook value FILE.FLD [--prices PRICES.CSV] [--fund FUND] [--date D]\n       [--csv | --json]\n",
         ""},
        {{"fundbook", "--version"}, 0, "fundbook (NEST EGG FINANCIAL SUITE) ", ""},
        {{"finplan", "--help"}, 0, "Usage: finplan [--help | --version]\n", ""},
        {{"fundbook", "bogus"}, 2, "",
         "fundbook: unknown command \"bogus\"; usage: fundbook [--help | --version | COMMAND ...], COMMAND one of "
         "transactions, value, report, funds, export, import, add, add-fund, sort, returns, gains, price, prices, archive\n"},
        {{"finplan", "--csv"}, 2, "",
         "finplan: unknown argument \"--csv\"; usage: finplan [--help | --version | COMMAND ...], COMMAND one of "
         "savings, growth, capital, retirement, loan, mortgage, compare-mortgages, networth\n"},
        {{"fundbook", "export", "MISSING.FLD"}, 1, "", "fundbook: MISSING.FLD: no such file\n"},
        {{"fundbook", "transactions", "SAMPLE.FLD", "--fund", "Nothing Fund"}, 1, "",
         "fundbook: SAMPLE.FLD: no fund numbered or named \"Nothing Fund\"\n"},
    };
    for (const Case& c : cases) {
        const Finished done = run(c.argv);
        EXPECT_EQ(done.status, c.status) << c.argv[1];
        EXPECT_TRUE(done.out.starts_with(c.outStart)) << done.out;
        if (c.outStart.empty()) {
            EXPECT_EQ(done.out, "") << c.argv[1];
        }
        EXPECT_EQ(done.err, c.err);
    }
}

// Standard input read for "-", and an output that cannot be written named as what failed.
TEST_F(ProgramCommands, StandardInputAndAnOutputThatCannotBeWritten) {
    struct Case {
        std::string script;
        int status;
        std::string out;
        std::string err;
    };
    // Linux's /dev/full opens normally and refuses writes as a full disk would. In the round trip
    // cmp prints nothing when the files are the same, so the output is import's line alone, and
    // status 0 proves the copy equal byte for byte. A pipeline's status is that of its last
    // command.
    const std::vector<Case> cases = {
        {"fundbook funds SAMPLE.FLD > /dev/full", 1, "", "fundbook: standard output cannot be written\n"},
        {"finplan savings --start 1 --annual 1 --rate 0 --years 100000 --csv > /dev/full", 1, "",
         "finplan: standard output cannot be written\n"},
        {"fundbook export SAMPLE.FLD | fundbook import COPY.FLD - && cmp SAMPLE.FLD COPY.FLD", 0,
         "COPY.FLD: 4 funds, 43 records\n", ""},
        {"fundbook funds - < SAMPLE.FLD | head -2", 0, "FUND  RECORDS  NAME\n   1       13  Balanced Income Fund\n", ""},
    };
    for (const Case& c : cases) {
        const Finished done = runDetached(folder_, {"/bin/sh", "-c", c.script});
        EXPECT_EQ(done.status, c.status) << c.script;
        EXPECT_EQ(done.out, c.out) << c.script;
        EXPECT_EQ(done.err, c.err) << c.script;
    }
}

TEST_F(ProgramCommands, FinplanCommandsOfTheBuiltProgram) {
    fs::copy_file(fs::path(NESTEGG_SOURCE_DIR) / "data" / "samples" / "SAMPLE.BAL", folder_ / "SAMPLE.BAL");
    const Finished loan = run({"finplan", "loan", "--principal", "10000", "--rate", "12", "--months", "30", "--csv"});
    EXPECT_EQ(loan.status, 0) << loan.err;
    EXPECT_EQ(loan.err, "");
    // Month 1 by hand: 12% a year is 1% a month, so 10000 costs 100.00; 387.48 less that pays off
    // 287.48 and leaves 9712.52. The total interest comes from the unrounded payment: 30 times
    // 387.48 would give 1624.40, not 1624.43.
    EXPECT_TRUE(loan.out.starts_with("row,month,interest,principal,balance,payment,total_interest,input,input_value\r\n"
                                     "input,,,,,,,principal,10000\r\n"
                                     "input,,,,,,,rate,12\r\n"
                                     "input,,,,,,,months,30\r\n"
                                     "payment,,,,,387.48,1624.43,,\r\n"
                                     "month,1,100.00,287.48,9712.52,,,,\r\n"))
        << loan.out;
    EXPECT_TRUE(loan.out.ends_with("subtotal,24,1545.18,7754.36,2245.64,,,,\r\n"
                                   "month,25,22.46,365.02,1880.61,,,,\r\n"
                                   "month,26,18.81,368.68,1511.94,,,,\r\n"
                                   "month,27,15.12,372.36,1139.58,,,,\r\n"
                                   "month,28,11.40,376.09,763.49,,,,\r\n"
                                   "month,29,7.63,379.85,383.64,,,,\r\n"
                                   "month,30,3.84,383.64,0.00,,,,\r\n"
                                   "total,30,1624.43,10000.00,,,,,\r\n"))
        << loan.out;

    // The load dialog's name matching; the lines of the printout.
    const Finished statement = run({"finplan", "networth", "sample.bal"});
    EXPECT_EQ(statement.status, 0) << statement.err;
    EXPECT_TRUE(statement.out.starts_with("                           STATEMENT OF NET WORTH\n\n       ASSETS\n"));
    EXPECT_TRUE(statement.out.ends_with("\n\n\n                     NET WORTH   =   $261,466.00\n"));

    // Two hundred thousand years, written as they are worked out.
    const Finished years = run({"finplan", "savings", "--start", "1", "--annual", "1", "--rate", "0", "--years",
                                "200000", "--csv"});
    EXPECT_EQ(years.status, 0) << years.err;
    // One line for each of the 200000 years and 7 more, the closing total among them. At rate 0
    // with 1 added a year, the final balance equals the number of years.
    EXPECT_EQ(std::count(years.out.begin(), years.out.end(), '\n'), 200007);
    EXPECT_TRUE(years.out.ends_with("year,200000,1.00,0.00,200000.00,,\r\ntotal,,200000.00,0.00,200000.00,,\r\n"));

    // Past the years a table counts the screen ends in an overflow; the command line
    // says so before it writes a row.
    const Finished tooLong = run({"finplan", "savings", "--start", "1", "--annual", "1", "--rate", "0", "--years",
                                  "20000000"});
    // Status 1 and not 2, as the arguments are well formed; the empty output shows that the check
    // comes before the first row.
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_EQ(tooLong.out, "");
    EXPECT_EQ(tooLong.err, "finplan: arithmetic error (overflow) at year 16777216, one past the last a table counts\n");

    const Finished usage = run({"finplan", "growth", "--cost", "1000", "--value", "2000"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err, "finplan growth: --years N missing; usage: finplan growth --cost C --value V --years N [--csv | --json]\n");
    // None of the commands, the failing ones included, may leave a file beside the two copied in.
    EXPECT_EQ(filesHere(), (std::set<std::string>{"SAMPLE.FLD", "SAMPLE.BAL"}));
}
