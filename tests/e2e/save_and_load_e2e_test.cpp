// What a user saves is there after a restart: each program, on a pseudo-terminal, enters
// data, saves it, ends, starts again in the same folder and loads it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "program_on_pty.h"

namespace {

using namespace e2e;

// Removes the shared folder of both runs when the test ends.
struct Folder {
    std::filesystem::path path = ProgramOnPty::freshFolder();
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

void passTitle(ProgramOnPty& program, const std::string& menuTitle) {
    ASSERT_TRUE(program.waitForText(3, "NEST EGG FINANCIAL SUITE")) << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(3, menuTitle)) << program.dump();
}

void expectCleanExit(ProgramOnPty& program) {
    const std::optional<int> status = program.waitForExit();
    ASSERT_TRUE(status) << program.dump();
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

TEST(EndToEndFiles, FundbookSavesRestartsAndLoads) {
    Folder folder;
    {
        ProgramOnPty program(FUNDBOOK_BINARY, folder.path);
        ASSERT_TRUE(program.started());
        passTitle(program, "FUND MANAGEMENT");
        program.send("4");
        ASSERT_TRUE(program.waitForText(21, "A)dd")) << program.dump();
        program.send("A");
        ASSERT_TRUE(program.waitForText(23, "Type Name of New Fund")) << program.dump();
        program.send("Growth Fund\r");
        ASSERT_TRUE(program.waitForText(5, "...Growth Fund")) << program.dump();
        program.send("\r");
        ASSERT_TRUE(program.waitForText(19, "Funds =   1")) << program.dump();

        program.send("5");
        ASSERT_TRUE(program.waitForText(3, "NAME OF FUND")) << program.dump();
        program.send("A");
        ASSERT_TRUE(program.waitForText(25, "Next sample screen")) << program.dump();
        program.send("\r");
        ASSERT_TRUE(program.waitForText(5, "?")) << program.dump();
        program.send("B92 02 02\r10\r100\r25\r\r");
        ASSERT_TRUE(program.waitForText(1, "Records =   1")) << program.dump();
        program.send("\r");
        ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();

        program.send("6");
        ASSERT_TRUE(program.waitForText(12, "With no extension")) << program.dump();
        program.send("mine\r");
        ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
        program.send("0");
        ASSERT_TRUE(program.waitForText(14, "Have you saved your File: MINE")) << program.dump();
        program.send("y");
        expectCleanExit(program);
    }
    ASSERT_TRUE(std::filesystem::exists(folder.path / "MINE.FLD"));
    {
        ProgramOnPty program(FUNDBOOK_BINARY, folder.path);
        ASSERT_TRUE(program.started());
        passTitle(program, "FUND MANAGEMENT");
        program.send("1");
        ASSERT_TRUE(program.waitForText(7, "MINE    .FLD")) << program.dump();
        program.send("mine\r");
        ASSERT_TRUE(program.waitForText(19, "Funds =   1       Records =   1")) << program.dump();
        program.send("3");
        ASSERT_TRUE(program.waitForText(4, "Do you want a printout")) << program.dump();
        program.send("\r");
        ASSERT_TRUE(program.waitForText(5, "...Growth Fund")) << program.dump();
        program.send("\r");
        ASSERT_TRUE(program.waitForText(6, " Bought   92 02 02      10.0000     100.0000      25.00      0.00     1,025.00"))
            << program.dump();
        EXPECT_NE(program.row(10).find("AVERAGE BOOK COST PER SHARE =      $10.2500"), std::string::npos)
            << program.dump();
    }
}

TEST(EndToEndFiles, FinplanSavesRestartsAndLoadsANetWorthStatement) {
    Folder folder;
    {
        ProgramOnPty program(FINPLAN_BINARY, folder.path);
        ASSERT_TRUE(program.started());
        passTitle(program, "FINANCIAL CALCULATIONS");
        program.send("5");
        ASSERT_TRUE(program.waitForText(3, "NET WORTH STATEMENT")) << program.dump();
        program.send("2");
        ASSERT_TRUE(program.waitForText(2, "ASSET NAME/S IN FILE")) << program.dump();
        program.send("I");
        ASSERT_TRUE(program.waitForText(25, "Enter name of new Category")) << program.dump();
        program.send("House\r");
        ASSERT_TRUE(program.waitForText(5, "House")) << program.dump();
        program.send("V150000\r");
        ASSERT_TRUE(program.waitForText(5, "150,000.00")) << program.dump();
        program.send("\r");
        ASSERT_TRUE(program.waitForText(3, "NET WORTH STATEMENT")) << program.dump();
        program.send("4");
        ASSERT_TRUE(program.waitForText(12, "With no extension")) << program.dump();
        program.send("abc\r");
        ASSERT_TRUE(program.waitForText(3, "NET WORTH STATEMENT")) << program.dump();
        program.send("0");
        ASSERT_TRUE(program.waitForText(14, "Have you saved your File: ABC")) << program.dump();
        program.send("y");
        ASSERT_TRUE(program.waitForText(3, "FINANCIAL CALCULATIONS")) << program.dump();
        program.send("0");
        expectCleanExit(program);
    }
    ASSERT_TRUE(std::filesystem::exists(folder.path / "ABC.BAL"));
    {
        ProgramOnPty program(FINPLAN_BINARY, folder.path);
        ASSERT_TRUE(program.started());
        passTitle(program, "FINANCIAL CALCULATIONS");
        program.send("5");
        ASSERT_TRUE(program.waitForText(3, "NET WORTH STATEMENT")) << program.dump();
        program.send("1");
        ASSERT_TRUE(program.waitForText(7, "ABC     .BAL")) << program.dump();
        program.send("abc\r");
        ASSERT_TRUE(program.waitForText(3, "NET WORTH STATEMENT")) << program.dump();
        program.send("5");
        ASSERT_TRUE(program.waitForText(4, "Do you want a printout")) << program.dump();
        program.send("\r");
        ASSERT_TRUE(program.waitForText(6, "House                          150,000.00")) << program.dump();
        EXPECT_NE(program.row(8).find("Total                         $150,000.00"), std::string::npos)
            << program.dump();
    }
}

}  // namespace
