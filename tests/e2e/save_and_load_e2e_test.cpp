// What a user saves is there after a restart: each program, on a pseudo-terminal, enters
// data, saves it, ends, starts again in the same folder and loads it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "fundbook/calc/portfolio_file.h"
#include "fundbook_steps.h"

namespace {

using namespace e2e;

// An ASSERT that fails here returns from this helper only: the test is marked as failed, but its
// caller goes on.
void expectCleanExit(ProgramOnPty& program) {
    const std::optional<int> status = program.waitForExit();
    ASSERT_TRUE(status) << program.dump();
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// The first block enters and saves, the second loads and prints. Each has its own process, so what
// the second shows can only have come through the file. Every key waits for the screen that
// expects it, so a failure dumps the screen where the dialog stopped.
TEST(EndToEndFiles, FundbookSavesRestartsAndLoads) {
    // Declared outside both blocks so that it outlives the first program and serves the second.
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
        // A whole record typed at once, each field ended by Enter: a purchase on 92 02 02 at a
        // price of 10, 100 shares, with 25 in costs.
        program.send("B92 02 02\r10\r100\r25\r\r");
        ASSERT_TRUE(program.waitForText(1, "Records =   1")) << program.dump();
        program.send("\r");
        ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();

        program.send("6");
        ASSERT_TRUE(program.waitForText(12, "With no extension")) << program.dump();
        // Typed in lower case with no extension; the program shows it as MINE and the file on disk
        // is MINE.FLD.
        program.send("mine\r");
        ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
        program.send("0");
        ASSERT_TRUE(program.waitForText(14, "Have you saved your File: MINE")) << program.dump();
        program.send("y");
        expectCleanExit(program);
    }
    // Checked between the two runs, so that a save that made no file is not mistaken for a load
    // that failed.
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
        // 10 x 100 = 1,000, plus 25 makes 1,025.00. Spread over 100 shares, that is the average of
        // 10.25 checked below.
        ASSERT_TRUE(program.waitForText(6, " Bought   92 02 02      10.0000     100.0000      25.00      0.00     1,025.00"))
            << program.dump();
        EXPECT_NE(program.row(10).find("AVERAGE BOOK COST PER SHARE =      $10.2500"), std::string::npos)
            << program.dump();
    }
}

// The same round trip for finplan, whose statement is reached through its main menu and saved with
// the extension BAL.
TEST(EndToEndFiles, FinplanSavesRestartsAndLoadsANetWorthStatement) {
    Folder folder;
    {
        ProgramOnPty program(FINPLAN_BINARY, folder.path);
        ASSERT_TRUE(program.started());
        startNetWorthWithCategory(program, "House");
        // A fatal failure inside the helper ends only the helper, so the test has to stop itself
        // before typing into the wrong screen.
        if (testing::Test::HasFatalFailure()) return;
        program.send("V150000\r");
        ASSERT_TRUE(program.waitForText(5, "150,000.00")) << program.dump();
        program.send("\r");
        ASSERT_TRUE(program.waitForText(3, "NET WORTH STATEMENT")) << program.dump();
        program.send("4");
        ASSERT_TRUE(program.waitForText(12, "With no extension")) << program.dump();
        program.send("abc\r");
        ASSERT_TRUE(program.waitForText(3, "NET WORTH STATEMENT")) << program.dump();
        // Leaving takes two steps: this 0 goes back from the statement to the main menu, after the
        // question about saving, and the next one ends the program.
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
        // The house is the only entry, so the total two rows below must be the same 150,000.00.
        ASSERT_TRUE(program.waitForText(6, "House                          150,000.00")) << program.dump();
        EXPECT_NE(program.row(8).find("Total                         $150,000.00"), std::string::npos)
            << program.dump();
    }
}

// A save that meets a file size limit (with SIGXFSZ ignored, as a shell's trap leaves it)
// fails with EFBIG: the error handler says so, the old file stays whole and no
// temporary file is left; the program goes on.
TEST(EndToEndFiles, SaveBeyondTheFileSizeLimitKeepsTheOldFile) {
    Folder folder;
    // The script has a folder of its own, so that the listing of the data folder below shows only
    // what the program left there.
    Folder scripts;
    const std::string old = portfolioFile(1000, "Growth Fund");
    // The file must be larger than the limit in either shell's units, at most 20 x 1024 = 20,480
    // bytes, or the save would succeed and test nothing.
    ASSERT_GT(old.size(), 30000u);
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // program starts.
    std::ofstream(folder.path / "BIG.FLD", std::ios::binary) << old;
    // At most 20 blocks: 10 KB in dash's units, 20 KB in bash's.
    const std::filesystem::path limited = scripts.path / "limited-fundbook";
    // Both the limit and the ignored signal survive exec, which also makes the program take over
    // the shell's process, so that the pid and exit status are its own.
    std::ofstream(limited) << "#!/bin/sh\nulimit -f 20\ntrap '' XFSZ\nexec '" FUNDBOOK_BINARY "'\n";
    // A file made by ofstream has no execute permission, and the script is started directly.
    std::filesystem::permissions(limited, std::filesystem::perms::owner_all);

    ProgramOnPty program(limited.c_str(), folder.path);
    ASSERT_TRUE(program.started());
    passTitle(program, "FUND MANAGEMENT");
    loadFromMainMenu(program, "big");
    answerYesToTheCurrentName(program, "BIG");
    ASSERT_TRUE(waitForTextAnywhere(program, "Not a valid file name. <ENTER> ?")) << program.dump();
    EXPECT_EQ(readBytes(folder.path / "BIG.FLD"), old);
    EXPECT_EQ(namesIn(folder.path), std::set<std::string>{"BIG.FLD"});

    // Enter answers the error. Reaching the menu and ending with status 0 shows that the failed
    // save did the program no harm.
    program.send("\r");
    ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    program.send("0");
    ASSERT_TRUE(program.waitForText(14, "Have you saved your File: BIG")) << program.dump();
    program.send("y");
    expectCleanExit(program);
}

// Two copies of fundbook in one folder: the second one's save finds the file changed
// since it loaded it and asks; either answer leaves one whole portfolio.
TEST(EndToEndFiles, TwoCopiesSavingOneNameAskBeforeReplacingTheOthersSave) {
    Folder folder;
    // The two portfolios differ in their bytes, so comparing the file with each tells whose save
    // is on disk.
    const std::string mine = portfolioFile(3, "Mine");
    const std::string theirs = portfolioFile(5, "Theirs");
    std::ofstream(folder.path / "SAMPLE.FLD", std::ios::binary) << mine;
    std::ofstream(folder.path / "OTHER.FLD", std::ios::binary) << theirs;

    ProgramOnPty first(FUNDBOOK_BINARY, folder.path);
    ProgramOnPty second(FUNDBOOK_BINARY, folder.path);
    ASSERT_TRUE(first.started() && second.started());
    passTitle(first, "FUND MANAGEMENT");
    passTitle(second, "FUND MANAGEMENT");
    // The first copy has to load before the second one saves: only then is what it knows of
    // SAMPLE.FLD out of date.
    loadFromMainMenu(first, "sample");

    // The second copy saves its own portfolio under the same name.
    loadFromMainMenu(second, "other");
    second.send("6");
    ASSERT_TRUE(second.waitForText(15, "Save under current filename: OTHER")) << second.dump();
    // Refusing the current name, OTHER, brings up the prompt for a new one, where SAMPLE is typed.
    second.send("n");
    ASSERT_TRUE(waitForTextAnywhere(second, "With no extension and no punctuation")) << second.dump();
    second.send("sample\r");
    ASSERT_TRUE(second.waitForText(3, "FUND MANAGEMENT")) << second.dump();
    ASSERT_EQ(readBytes(folder.path / "SAMPLE.FLD"), theirs);

    const std::string question = "File changed on disk since loaded or saved. Replace it Y)es or <ENTER>";
    // The menu's frame may arrive in pieces: until its last rows are in, the dialog's
    // rows of the round before would pass for those of the next.
    const auto backAtTheMenu = [&] {
        return first.waitUntil([&] {
            return first.row(3).find("FUND MANAGEMENT") != std::string::npos &&
                   first.row(15).find("Save under current filename") == std::string::npos &&
                   first.row(17).find(question) == std::string::npos;
        });
    };
    // The order matters. After 'n' the file still holds the other copy's save, so the next try
    // asks again; after 'y' it is this copy's own and the question would not come a second time.
    for (const char answer : {'n', 'y'}) {
        answerYesToTheCurrentName(first, "SAMPLE");
        ASSERT_TRUE(first.waitForText(17, question)) << first.dump();
        first.send(std::string(1, answer));
        ASSERT_TRUE(backAtTheMenu()) << first.dump();
        EXPECT_EQ(readBytes(folder.path / "SAMPLE.FLD"), answer == 'y' ? mine : theirs) << answer;
        // Neither answer may leave a temporary file behind.
        EXPECT_EQ(namesIn(folder.path), (std::set<std::string>{"SAMPLE.FLD", "OTHER.FLD"}));
    }
    // Saved by this copy now: no question.
    answerYesToTheCurrentName(first, "SAMPLE");
    // This wait also checks that nothing was asked: with the question still on row 17 it could not
    // succeed.
    ASSERT_TRUE(backAtTheMenu()) << first.dump();
    EXPECT_EQ(readBytes(folder.path / "SAMPLE.FLD"), mine);
}

}  // namespace
