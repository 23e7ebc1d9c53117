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
