/*
 * Drives the sample-page screen with scripted keys and checks the text, colours and print window
 * it leaves behind. Keys are queued first, then the screen runs until it returns or asks for a key
 * the script no longer has. That exhausted script is how a test freezes the screen at its prompt
 * and reads it there. The last three tests go through the savings calculator, to check its real
 * pages with the same stepping keys.
 */
#include "finplan/examples_screen.h"

#include <gtest/gtest.h>

#include "calculator_fixture.h"
#include "finplan/savings_growth.h"
#include "screenkit/console/console.h"

namespace {

using calculator_testing::screenRule;
using testing_support::Colors;
using testing_support::colorsAt;

struct ExamplesScreen : calculator_testing::CalculatorScreen {
    const finplan::ExampleLines intro = {" Intro one", "", " Intro three"};
    const std::vector<finplan::ExampleLines> pages = {{" Page one"}, {" Page two", " second line"}};

    void show() { finplan::showExamplesScreen(state, 10, intro, pages, " Next sample screen. "); }
    // True means the screen returned by itself, false that it was still waiting for a key. The
    // keys are added behind those already queued with pressKey, so step("") just runs what is
    // queued.
    bool step(const std::string& keys) {
        t.backend.type(keys);
        try {
            show();
        } catch (const screenkit::ScriptExhausted&) {
            return false;
        }
        return true;
    }
    void pressKey(const std::string& key) { t.backend.press(key); }
};

TEST_F(ExamplesScreen, OpensOnTheIntroductionWithTheSteppingPrompt) {
    ASSERT_FALSE(step(""));
    EXPECT_EQ(row(10), screenRule());
    EXPECT_EQ(row(11), " Intro one");
    EXPECT_EQ(row(12), "");
    EXPECT_EQ(row(13), " Intro three");
    EXPECT_EQ(t.text(25, 18, 40), " Next sample screen. ↓ N)ext or <ENTER> ");
    EXPECT_EQ(colorsAt(t.console, 25, 18), (Colors{3, 4}));
    EXPECT_EQ(t.console.windowTop(), 10);
    EXPECT_EQ(t.console.windowBottom(), 23);
}

TEST_F(ExamplesScreen, NStepsToTheFirstPage) {
    ASSERT_FALSE(step("N"));
    EXPECT_EQ(row(10), screenRule());
    EXPECT_EQ(row(11), " Page one");
    // Page one has a single line; row 13 would still show " Intro three" if stepping did not blank
    // the old page first.
    EXPECT_EQ(row(12), "");
    EXPECT_EQ(row(13), "");
}

TEST_F(ExamplesScreen, LowerCaseNAndDownArrowStepLikeN) {
    pressKey("n");
    pressKey(screenkit::keys::Down);
    ASSERT_FALSE(step(""));
    EXPECT_EQ(row(11), " Page two");
    EXPECT_EQ(row(12), " second line");
}

TEST_F(ExamplesScreen, NAfterTheLastPageBringsTheIntroductionBack) {
    // With two pages the third N wraps round: introduction, page one, page two, introduction.
    ASSERT_FALSE(step("NNN"));
    EXPECT_EQ(row(10), screenRule());
    EXPECT_EQ(row(11), " Intro one");
    EXPECT_EQ(row(13), " Intro three");
}

TEST_F(ExamplesScreen, LeavingFromTheIntroductionClearsTheWindow) {
    // Row 2 lies above the window of rows 10 to 23, so this text proves that leaving clears no
    // more than the window and the prompt row.
    t.console.locate(2, 1);
    t.console.print("entry label");
    ASSERT_TRUE(step("\r"));
    for (int r = 10; r <= 23; ++r) EXPECT_EQ(row(r), "") << r;
    EXPECT_EQ(row(25), "");
    EXPECT_EQ(row(2), "entry label");
    EXPECT_EQ(t.console.windowTop(), 1);
    EXPECT_EQ(t.console.windowBottom(), 25);
    EXPECT_EQ(colorsAt(t.console, 25, 30), (Colors{0, 3}));
}

TEST_F(ExamplesScreen, LeavingFromAnExampleKeepsItWithAHint) {
    pressKey("N");
    pressKey(screenkit::keys::Up);  // any key other than N leaves, extended keys too
    // Called without step, so a screen that waited for another key would fail the test with an
    // uncaught ScriptExhausted.
    show();
    EXPECT_EQ(row(10), screenRule());
    EXPECT_EQ(row(11), " Page one");
    EXPECT_EQ(t.text(25, 11, 57), " At the prompt ? enter your figures or the sample shown. ");
    EXPECT_EQ(colorsAt(t.console, 25, 11), (Colors{3, 4}));
    EXPECT_EQ(t.console.foreground(), 0);
    EXPECT_EQ(t.console.background(), 3);
    EXPECT_EQ(t.console.windowTop(), 1);
    EXPECT_EQ(t.console.windowBottom(), 25);
}

TEST_F(ExamplesScreen, SavingsCalculatorPagesShowTheFiguresToCopy) {
    // No printout, then the first example.
    ASSERT_FALSE(run("\rN", finplan::savingsGrowthCalculator));
    EXPECT_EQ(row(11), " Example 1.  Shows $1,000.00 invested each year at 20% growth rate");
    EXPECT_EQ(row(13), " for inflation.");
    EXPECT_EQ(row(14), "");
    EXPECT_EQ(row(15), " Starting Amount Invested or Lump Sum..............     $1,000.00");
    EXPECT_EQ(row(19), " Adjust for Annual Inflation Rate (%)..............          0.00%");
}

TEST_F(ExamplesScreen, SavingsCalculatorCyclesThroughSevenExamples) {
    // Enter declines the printout and the first N leaves the introduction, so the seventh N lands
    // on example 7; an eighth goes back to the introduction.
    ASSERT_FALSE(run("\rNNNNNNN", finplan::savingsGrowthCalculator));
    EXPECT_EQ(row(11), " Example 7.  Shows $30,000.00 less 5% inflation rate for 25 years in");
    EXPECT_EQ(row(18), " Adjust for Annual Inflation Rate (%)..............         -5.00%");
}

TEST_F(ExamplesScreen, SavingsCalculatorReturnsToItsIntroductionAfterExampleSeven) {
    ASSERT_FALSE(run("\rNNNNNNNN", finplan::savingsGrowthCalculator));
    EXPECT_EQ(row(11), " There are 7 Examples, which show how to enter data in the calculator.");
    EXPECT_EQ(row(21), " and they will be automatically inserted.");
}

}  // namespace
