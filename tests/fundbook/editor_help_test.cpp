/*
 * Runs the help shown beside the record form against a scripted keyboard and reads the resulting
 * screen back by row and column, both counted from 1. Keys have to be queued before a page
 * function is called, because it waits for them itself. N or the down arrow turns the page, and a
 * leaving key such as Enter makes the call return with the page still on screen. To look at the
 * prompt while a function is still waiting, a test lets the keys run out instead.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fund_editing_fixture.h"
#include "fundbook/editor_help.h"

using fund_editing::FundbookScreen;
using fund_editing::Normal;
using fund_editing::Prompt;
using screenkit::keys::Down;
using screenkit::keys::Escape;

namespace {

// Title and the texts of rows 5 to 15 as the help area shows them from column 50.
std::vector<std::string> helpPage(const FundbookScreen& s) {
    // Row 4 is not read, so element 0 is row 3 and element k is row k + 4. Trailing blanks are cut
    // so that expected texts need no padding.
    std::vector<std::string> rows{testing_support::trimRight(s.text(3, 50, 28))};
    for (int r = 5; r <= 15; ++r) rows.push_back(testing_support::trimRight(s.text(r, 50, 28)));
    return rows;
}

// Lays a sample out as helpPage returns it, with an empty row between entries: the price at
// element 5 is row 9 and the dividends at element 11 are row 15. The date is the same on each
// sample page.
std::vector<std::string> sample(const char* title, const char* type, const char* price, const char* shares,
                                const char* fees, const char* dividends) {
    return {title, type, "", "92 02 02", "", price, "", shares, "", fees, "", dividends};
}

void pressNext(FundbookScreen& s, int times) {
    for (int k = 0; k < times; ++k) s.t.backend.type("N");
}

}  // namespace

TEST(EntrySamples, EachPageBesideTheFormThenTheIntroductionAgain) {
    const std::vector<std::vector<std::string>> pages = {
        {"Entry information.", "Entries calling for numbers", "will only accept numbers", "from the keyboard and the",
         "backspace key, which erases", "entry errors.", "", "Type of Transaction requires",
         "only one letter. Full name", "is filled in automatically.", "Use samples screens for help",
         "with all types of entries."},
        sample("Entries, Shares Bought.", "B", "10.00", "100", "50.00", "0"),
        sample("Shares Sold.", "S", "10.00", "100", "50.00", "0"),
        sample("Dividend/Split in Shares.", "D", "10.00", "5", "0", "0"),
        sample("Dividend in Cash.", "D", "0", "0", "0", "100.00"),
        sample("Shares Sold to pay Fees.", "S", "10.00", "5", "0", "0"),
        sample("Management or other Fees.", "F", "0", "0", "100.00", "0"),
    };
    // There are seven pages, so the seventh N leads back to page 0, the introduction. Each round
    // gets a new screen, so no text from an earlier page can pass for the expected one.
    for (int page = 0; page <= 7; ++page) {
        FundbookScreen s;
        pressNext(s, page);
        s.t.backend.type("\r");
        fundbook::showEntrySamples(s.state);
        EXPECT_EQ(helpPage(s), pages[static_cast<std::size_t>(page % 7)]) << "page " << page + 1;
    }
}

TEST(EntrySamples, DownArrowAndLowerCaseNPageForwardOtherKeysLeave) {
    // The two keys before the leaving one turn from the introduction to Shares Bought and on to
    // Shares Sold.
    for (const std::string& leave : {std::string("\r"), Escape, std::string("x"), screenkit::keys::Up}) {
        FundbookScreen s;
        s.t.backend.type("n");
        s.t.backend.press(Down);
        s.t.backend.press(leave);
        fundbook::showEntrySamples(s.state);
        EXPECT_EQ(s.row(3).substr(49), "Shares Sold.");
        // The leaving key must have been read as well, not left for whatever asks for a key next.
        EXPECT_EQ(s.t.backend.keysLeft(), 0u);
    }
}

TEST(EntrySamples, ShowsTheFundNameAndLeavesRow25Blank) {
    FundbookScreen s;
    s.addFunds({"Alpha", "Beta"});
    s.portfolio().currentFund = 2;
    s.t.console.locate(25, 1);
    // Filling the row first makes the cleared part visible: columns 10 to 73 turn blank, while the
    // 9 columns before and the 7 after keep their marks.
    s.t.console.print(std::string(80, '#'));
    s.t.backend.type("\r");
    fundbook::showEntrySamples(s.state);
    EXPECT_EQ(s.text(3, 25, 4), "Beta");
    EXPECT_EQ(s.text(25, 1, 9), std::string(9, '#'));
    EXPECT_EQ(s.text(25, 10, 64), std::string(64, ' '));
    EXPECT_EQ(s.text(25, 74, 7), std::string(7, '#'));
    EXPECT_EQ(s.colors(25, 20), Normal);
}

TEST(EntrySamples, AskForTheNextPageOnRow25) {
    FundbookScreen s;
    // With no keys queued the run stops at the first wait, while the prompt still shows; after a
    // normal return this part of row 25 is blank.
    s.runUntilKeysRunOut([](fundbook::FundbookState& st) { fundbook::showEntrySamples(st); });
    EXPECT_EQ(s.text(25, 20, 40), " Next sample screen. ↓ N)ext or <ENTER> ");
    EXPECT_EQ(s.colors(25, 20), Prompt);
    // The column just before the prompt keeps the normal colors, so the highlight starts exactly
    // at column 20.
    EXPECT_EQ(s.colors(25, 19), Normal);
}

TEST(EditorGuide, TwoPagesCyclingThenTheEditorQuestion) {
    struct Case {
        int nexts;
        const char* row5;
        const char* row15;
    };
    // Two presses of N come back to the first page, so cases 0 and 2 expect the same text.
    for (const Case c : {Case{0, "To start a new File go to", "all the records in the Fund."},
                         Case{1, "Use the A) key to add a new", ""},
                         Case{2, "To start a new File go to", "all the records in the Fund."}}) {
        FundbookScreen s;
        pressNext(s, c.nexts);
        s.t.backend.type("\r");
        fundbook::showEditorGuide(s.state);
        const auto page = helpPage(s);
        EXPECT_EQ(page[0], "Using the Editor.");
        EXPECT_EQ(page[1], c.row5) << c.nexts;
        EXPECT_EQ(page[11], c.row15) << c.nexts;
        // Unlike the samples, which leave this row blank, the guide puts up the editor's question
        // on its way out.
        EXPECT_EQ(s.text(25, 18, 45), " Select the letter of your choice or <ENTER> ");
        EXPECT_EQ(s.colors(25, 18), Prompt);
        EXPECT_EQ(s.t.console.background(), 3);
    }
}

TEST(EditorGuide, SecondPageExplainsTheEditingKeys) {
    FundbookScreen s;
    s.t.backend.type("N\r");
    fundbook::showEditorGuide(s.state);
    EXPECT_EQ(helpPage(s), (std::vector<std::string>{"Using the Editor.", "Use the A) key to add a new",
                                                     "record to the current Fund", "shown at Name of Fund.", "",
                                                     "Use the C) key to correct", "any errors in the current",
                                                     "record shown.", "", "Use the D) key to delete",
                                                     "the current record shown.", ""}));
}

TEST(HelpArea, ClearsColumns48To77OfRows3To15) {
    FundbookScreen s;
    // One row more than the help area is filled at the top and at the bottom, so that clearing too
    // far would show.
    for (int r = 2; r <= 16; ++r) {
        s.t.console.locate(r, 1);
        s.t.console.print(std::string(80, '#'));
    }
    fundbook::clearHelpArea(s.state);
    EXPECT_EQ(s.t.row(2), std::string(80, '#'));
    EXPECT_EQ(s.t.row(16), std::string(80, '#'));
    for (int r = 3; r <= 15; ++r) {
        // 47 marks, 30 blanks and 3 marks make up the 80 columns, which puts the blanks at columns
        // 48 to 77.
        EXPECT_EQ(s.t.row(r), std::string(47, '#') + std::string(30, ' ') + "###") << r;
        EXPECT_EQ(s.colors(r, 48), Normal);
    }
}
