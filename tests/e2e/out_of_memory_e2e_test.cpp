// fundbook under a memory limit (as `ulimit -v` sets it) that leaves no room to load a
// legal portfolio file: the load fails as a malformed file does, the portfolio in memory
// stays, and the program goes on.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "fundbook_steps.h"

namespace {

using namespace e2e;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// The program's address space now, in bytes.
long addressSpace(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmSize:", 0) == 0) return std::stol(line.substr(7)) * 1024;
    return -1;
}

// A portfolio of 30 funds and 1000 records: about 45 KB.
std::string fullPortfolio() {
    auto portfolio = std::make_unique<fundbook::Portfolio>();
    portfolio->fundCount = 30;
    for (int f = 1; f <= 30; ++f) portfolio->fund(f) = {"Fund Number " + std::to_string(f), " " + std::to_string(f)};
    portfolio->recordCount = 1000;
    for (int r = 1; r <= 1000; ++r)
        portfolio->record(r) = {static_cast<float>(r % 30 + 1), 10.25f, 100.5f, 1.5f, 0, 1031.75f, "B", "92 02 02"};
    return fundbook::savePortfolio(*portfolio);
}

TEST(EndToEndOutOfMemory, ALoadWithoutMemoryFailsLikeAMalformedFileAndKeepsThePortfolio) {
    if (UnderAddressSanitizer) GTEST_SKIP() << "the address sanitizer's shadow memory has no room under a memory limit";
    if (const std::string why = ProgramOnPty::whyWaitsCannotBeSeen(); !why.empty()) GTEST_SKIP() << why;
    Folder folder;
    const std::string big = fullPortfolio();
    ASSERT_GT(big.size(), 40000u);
    std::ofstream(folder.path / "BIG.FLD", std::ios::binary) << big;

    ProgramOnPty program(FUNDBOOK_BINARY, folder.path);
    ASSERT_TRUE(program.started());
    addFund(program, "Unsaved Fund");
    program.send("\r");
    ASSERT_TRUE(program.waitForText(19, "Funds =   1       Records =   0")) << program.dump();
    program.send("1");
    ASSERT_TRUE(waitForTextAnywhere(program, "Type the name of data file")) << program.dump();
    // The limit must fall on a program waiting for a key, not on one still finishing the
    // prompt's frame.
    ASSERT_TRUE(program.waitUntilAsleepInPoll()) << program.dump();

    // Little more address space than the program has at the prompt: room for the stack to
    // grow a few pages as the name is typed (a stack that cannot grow is a crash, not a
    // want of memory), none for the file and the second portfolio the load reads it into.
    rlimit previous{};
    ASSERT_EQ(::prlimit(program.pid(), RLIMIT_AS, nullptr, &previous), 0);
    constexpr long StackRoom = 32 * 1024;
    const rlimit tight{static_cast<rlim_t>(addressSpace(program.pid()) + StackRoom), previous.rlim_max};
    ASSERT_EQ(::prlimit(program.pid(), RLIMIT_AS, &tight, nullptr), 0);
    program.send("big\r");
    ASSERT_TRUE(waitForTextAnywhere(program, "This data file is not in current directory:  big")) << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(19, "Funds =   1       Records =   0")) << program.dump();

    // With room again, the same file loads.
    ASSERT_EQ(::prlimit(program.pid(), RLIMIT_AS, &previous, nullptr), 0);
    loadFromMainMenu(program, "big");
    EXPECT_TRUE(program.waitForText(19, "Funds =  30       Records =1000")) << program.dump();
}

}  // namespace
