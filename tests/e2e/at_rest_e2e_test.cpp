// A program waiting for a key sleeps until one comes: no time-outs, no polling. Each wake
// would be a context switch of its own, so their count must not grow while nobody types.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_on_pty.h"

namespace {

using namespace e2e;

long wakeUps(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

void expectAtRest(ProgramOnPty& program, const char* where) {
    // Done with the last key, however long the machine kept it from running.
    ASSERT_TRUE(program.settle()) << where << "\n" << program.dump();
    const long before = wakeUps(program.pid());
    ASSERT_GE(before, 0);
    ::usleep(1000000);
    EXPECT_EQ(wakeUps(program.pid()), before) << where;
}

TEST(EndToEndAtRest, MenuEntryFieldEnterPromptAndEditorMakeNoWakeUps) {
    {
        ProgramOnPty program(FUNDBOOK_BINARY);
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(program.pastTitle("FUND MANAGEMENT")) << program.dump();
        expectAtRest(program, "main menu");
        program.send("7");  // no records to sort
        ASSERT_TRUE(program.waitForText(25, "Press <ENTER> to Continue")) << program.dump();
        expectAtRest(program, "Enter prompt");
        program.send("\r5");
        ASSERT_TRUE(program.waitForText(3, "NAME OF FUND")) << program.dump();
        expectAtRest(program, "record editor");
    }
    ProgramOnPty program(FINPLAN_BINARY);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.pastTitle("FINANCIAL CALCULATIONS")) << program.dump();
    program.send("3");
    ASSERT_TRUE(program.waitForText(25, "Next sample screen")) << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(6, "?")) << program.dump();
    expectAtRest(program, "entry field");
}

}  // namespace
