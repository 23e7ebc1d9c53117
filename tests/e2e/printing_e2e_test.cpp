// Printing as a person meets it: where the printout went, a slow spooler waited for in the
// open, and a failing one that says why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "program_on_pty.h"

namespace {

using namespace e2e;

// fundbook's first help document, printed: its first page, then E back to the main menu,
// where the job is sent.
void printTheFirstHelpPage(ProgramOnPty& program) {
    // The ASSERTs here only leave this helper, so a failed step shows up again in the caller's
    // next wait.
    program.send("8");
    ASSERT_TRUE(program.waitForText(15, "1 .. Simple Paths")) << program.dump();
    program.send("1");
    ASSERT_TRUE(program.waitUntil([&] { return program.dump().find("printout") != std::string::npos; }))
        << program.dump();
    program.send("Y");
    ASSERT_TRUE(program.waitForText(2, "SIMPLE PATHS TO A BIG FORTUNE")) << program.dump();
    // Returns without waiting for the menu, because each caller expects something different next:
    // a notice on row 25, a wait there, or an error on row 20.
    program.send("E");
}

// ProgramOnPty points NESTEGG_PRINTER at printer.txt in its folder before running this lambda in
// the child, so the lambda has the last word. Null and "" both unset the variable. The string is
// captured by value.
ProgramOnPty fundbookPrintingTo(const char* setting) {
    const std::string printer = setting ? setting : "";
    return ProgramOnPty(FUNDBOOK_BINARY, std::filesystem::path(), "C.UTF-8", [printer] {
        if (printer.empty()) ::unsetenv("NESTEGG_PRINTER");
        else ::setenv("NESTEGG_PRINTER", printer.c_str(), 1);
    });
}

TEST(EndToEndPrinting, TheFirstPrintoutToTheDefaultFileSaysWhereItWentOnce) {
    ProgramOnPty program = fundbookPrintingTo(nullptr);
    ASSERT_TRUE(program.pastTitle("FUND MANAGEMENT")) << program.dump();
    printTheFirstHelpPage(program);
    ASSERT_TRUE(program.waitForText(25, " Printed to PRINTER.TXT ")) << program.dump();
    ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    // The notice must be gone before the second printout, or its leftover could not be told from a
    // new one.
    ASSERT_TRUE(program.waitUntil([&] { return program.row(25).find("Printed to") == std::string::npos; }))
        << "the row comes back\n" << program.dump();
    printTheFirstHelpPage(program);
    ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    program.send("0");
    ASSERT_TRUE(program.waitForExit());
    const std::string& out = program.output();
    // Searches the raw output from one byte past the first hit, so even a notice that was quickly
    // erased would count.
    EXPECT_EQ(out.find("Printed to", out.find("Printed to") + 1), std::string::npos) << "said once";
    // The upper-case name tells the program's default from the printer.txt the harness sets. The
    // folder lasts until `program` is destroyed.
    EXPECT_TRUE(std::filesystem::exists(program.folder() / "PRINTER.TXT"));
}

// Lets the spooler of ASlowSpooler... end: it waits to read a line from `fifo`.
bool releaseSpooler(const std::filesystem::path& fifo) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // fails until it reads
        if (fd >= 0) {
            const bool written = ::write(fd, "\n", 1) == 1;
            ::close(fd);
            return written;
        }
        if (Clock::now() >= deadline) return false;
        ::usleep(1000);
    }
}

TEST(EndToEndPrinting, ASlowSpoolerIsWaitedForInTheOpenAndKeysTypedMeanwhileAreDropped) {
    // It ends when the test lets it, once the keys have been typed.
    ProgramOnPty program = fundbookPrintingTo("|cat >/dev/null; read line < release");
    ASSERT_EQ(::mkfifo((program.folder() / "release").c_str(), 0600), 0);
    ASSERT_TRUE(program.pastTitle("FUND MANAGEMENT")) << program.dump();
    printTheFirstHelpPage(program);
    ASSERT_TRUE(program.waitForText(25, "Waiting for the printer")) << program.dump();
    program.send("\r\r3");  // typed at a screen that seems stuck
    ASSERT_TRUE(program.waitUntil([&] { return program.pendingInput() == 3; })) << "the keys are there to be read";
    ASSERT_TRUE(releaseSpooler(program.folder() / "release"));
    ASSERT_TRUE(program.waitUntil([&] { return program.row(25).find("Waiting for the printer") == std::string::npos; }))
        << program.dump();
    // A key typed after the wait is taken: those typed during it were dropped, not kept for later.
    ASSERT_TRUE(program.sendMarker()) << program.dump();
    EXPECT_NE(program.row(3).find("FUND MANAGEMENT"), std::string::npos) << "still at the main menu\n"
                                                                          << program.dump();
    EXPECT_TRUE(program.rowBlinks(7)) << "the pointer still on item 1\n" << program.dump();
}

TEST(EndToEndPrinting, AFailingSpoolerSaysWhy) {
    ProgramOnPty program = fundbookPrintingTo("|cat >/dev/null; echo 'lp: No default destination' >&2; exit 1");
    ASSERT_TRUE(program.pastTitle("FUND MANAGEMENT")) << program.dump();
    printTheFirstHelpPage(program);
    ASSERT_TRUE(program.waitForText(20, "Check your printer - no response")) << program.dump();
    // find counts bytes from 0, so 19 is column 20 as long as only single-byte characters come
    // before it.
    EXPECT_EQ(program.row(22).find("lp: No default destination"), 19u) << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
}

}  // namespace
