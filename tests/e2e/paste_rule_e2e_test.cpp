// A paste is only text: into a field up to its first line end, into a menu nothing, and
// however its end marker arrives, or if it never does, the keyboard is the user's again.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "program_on_pty.h"

namespace {

using namespace e2e;

const std::string PasteStart = "\x1b[200~";
const std::string PasteEnd = "\x1b[201~";

// finplan's loan form, its first field waiting: the menu's item 4, no printout.
void openLoanForm(ProgramOnPty& program) {
    ASSERT_TRUE(program.pastTitle("FINANCIAL CALCULATIONS")) << program.dump();
    program.send("4");
    ASSERT_TRUE(program.waitUntil([&] { return program.dump().find("printout") != std::string::npos; }))
        << program.dump();
    program.send("N");
    ASSERT_TRUE(program.waitForText(5, "Principal Amount of the Loan")) << program.dump();
}

// How the program sleeps, as /proc/PID/syscall shows it: in poll() with no time limit
// (NoLimit), with one (Limited), or not in poll() at all.
enum class Sleep { NoLimit, Limited, Other };
Sleep howItSleeps(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    std::string number, fds, count, timeout;
    if (!(in >> number >> fds >> count >> timeout) || number != "7") return Sleep::Other;
    return timeout == "0xffffffff" || timeout == "0xffffffffffffffff" ? Sleep::NoLimit : Sleep::Limited;
}

TEST(EndToEndPaste, APastedFormFillsOnlyItsFirstFieldWhichWaitsForTheUsersEnter) {
    ProgramOnPty program(FINPLAN_BINARY);
    ASSERT_TRUE(program.started());
    openLoanForm(program);
    program.send(PasteStart + "1000\r12\r36\r" + PasteEnd);
    program.send("5");  // the user's own key goes on the same field
    ASSERT_TRUE(program.waitForText(5, "10005")) << program.dump();
    EXPECT_EQ(program.row(7).find("?"), std::string::npos) << "the second field is not reached\n" << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(5, "$10,005.00")) << program.dump();
    program.send("7");
    ASSERT_TRUE(program.waitForText(7, "......7 ")) << "the second field starts empty\n" << program.dump();
    EXPECT_EQ(program.row(9).find("36"), std::string::npos) << program.dump();
}

TEST(EndToEndPaste, ASplitEndMarkerOrASecondOfSilenceEndsThePasteAndTheMenuTakesKeysAgain) {
    const struct {
        const char* name;
        std::string paste;
        std::string rest;  // sent 200 ms later; none: the paste falls silent
    } cases[] = {
        {"end marker split 200 ms apart", PasteStart + "3\x1b[20", "1~"},
        {"no end marker", PasteStart + "3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOnPty program(FINPLAN_BINARY);
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(program.pastTitle("FINANCIAL CALCULATIONS")) << program.dump();
        program.settle();
        program.send(c.paste);
        if (!c.rest.empty()) {
            // The gap itself is what is tested: the marker's parts a long Escape time-out apart.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            program.send(c.rest);
        } else {
            // A paste still open keeps a time limit on the wait for the next byte; once it
            // has ended, the menu waits for its next key without one.
            ASSERT_TRUE(program.waitUntil([&] { return howItSleeps(program.pid()) == Sleep::Limited; }));
            ASSERT_TRUE(program.waitUntil([&] { return howItSleeps(program.pid()) == Sleep::NoLimit; }));
        }
        program.send("4");
        ASSERT_TRUE(program.waitUntil([&] { return program.dump().find("printout") != std::string::npos; }))
            << "the menu takes keys again\n" << program.dump();
    }
}

}  // namespace
