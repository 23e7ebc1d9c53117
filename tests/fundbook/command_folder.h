// A folder for the command tests of the price history, the returns and the archive: the
// commands run in the test's own process on the portfolio P.FLD, with today fixed.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fundbook/commands.h"
#include "support/command_run.h"
#include "support/temp_folder.h"

namespace history_tests {

using testing_support::CommandRun;

inline constexpr const char* Today = "2023-01-01";

// A command that is refused: its exit status and a part of its message.
struct Refusal {
    std::vector<std::string> args;
    int status = 0;
    std::string err;
};

class CommandFolder : public testing_support::InTempFolder {
protected:
    void SetUp() override {
        InTempFolder::SetUp();
        ::setenv("FUNDBOOK_TODAY", Today, 1);
    }
    void TearDown() override {
        ::unsetenv("FUNDBOOK_TODAY");
        InTempFolder::TearDown();
    }
    static CommandRun cli(const std::vector<std::string>& args, const std::string& input = "") {
        return testing_support::runCommand(fundbook::fundbookCommandLine(), args, input);
    }
    // A command that must succeed.
    static CommandRun run(const std::vector<std::string>& args, const std::string& input = "") {
        CommandRun r = cli(args, input);
        EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
        return r;
    }
    // A refused command run, its status and message checked; gives what it printed.
    static CommandRun refused(const Refusal& c, const std::string& input = "") {
        CommandRun r = cli(c.args, input);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args.back() << ": " << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        return r;
    }
    // Funds Alpha, Beta and Gamma in P.FLD: 100 shares of Alpha bought at 10 on 2021-01-01,
    // 20 of Beta at 50 on 2022-01-01, none of Gamma.
    static void threeFunds() {
        for (const char* name : {"Alpha", "Beta", "Gamma"}) run({"add-fund", "P", "--name", name});
        add("Alpha", "B", "21 01 01", {"--price", "10", "--shares", "100"});
        add("Beta", "B", "22 01 01", {"--price", "50", "--shares", "20"});
    }
    // A record added to P.FLD.
    static void add(const std::string& fund, const std::string& type, const std::string& date,
                    const std::vector<std::string>& figures) {
        std::vector<std::string> args = {"add", "P", "--fund", fund, "--type", type, "--date", date};
        args.insert(args.end(), figures.begin(), figures.end());
        run(args);
    }
    // A record dated as only the record editor, which takes any text, can date it.
    static void add(const std::string& fund, const std::string& type, const std::string& date,
                    const std::string& editorDate, const std::vector<std::string>& figures) {
        add(fund, type, date, figures);
        std::string bytes = readBytes("P.FLD");
        const std::string quoted = "\"" + date + "\"";
        bytes.replace(bytes.rfind(quoted), quoted.size(), "\"" + editorDate + "\"");
        writeBytes("P.FLD", bytes);
    }
};

}  // namespace history_tests
