/*
 * Drives the record editor with scripted keys and checks what it leaves on the screen, in the beep
 * count and in the portfolio. A test fills a FundbookScreen with funds and records, queues its
 * keys on the backend, and only then runs the editor, which reads them in order. A run ends when
 * the keys are used up, so the assertions see the screen at the point where the editor wanted its
 * next key. Where a message has to be both seen and passed, two screens are used: one script stops
 * at the message and the other goes one key further.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fund_editing_fixture.h"
#include "fundbook/record_editor.h"

using fund_editing::Blinking;
using fund_editing::FundbookScreen;
using fund_editing::Normal;
using fund_editing::Prompt;
using screenkit::keys::Down;
using screenkit::keys::Up;

namespace {

// Suits scripts that leave the editor waiting for a key. A script that makes the editor return by
// itself can call editRecords directly, as the test of Enter does.
void runEditor(FundbookScreen& s) {
    s.runUntilKeysRunOut([](fundbook::FundbookState& st) { fundbook::editRecords(st); });
}

// The form's value cells: type, date, price, shares, fees, dividends.
std::vector<std::string> shownValues(const FundbookScreen& s) {
    // Type and date are trimmed on the right because their texts differ in length. The four
    // figures are compared at their full width of 12, so their right alignment and four decimals
    // are checked as well.
    return {testing_support::trimRight(s.text(5, 33, 13)), testing_support::trimRight(s.text(7, 33, 13)),
            s.text(9, 32, 12),  s.text(11, 32, 12),
            s.text(13, 32, 12), s.text(15, 32, 12)};
}

// Fund 1 holds records 2, 5 and 9; fund 2 the others.
void browsingPortfolio(FundbookScreen& s) {
    // Fund numbers follow the order of this list: "Alpha Growth" is fund 1 and "Beta Income" fund
    // 2.
    s.addFunds({"Alpha Growth", "Beta Income"});
    for (int d = 1; d <= 9; ++d) {
        // The book costs keep to price x shares + fees - dividends: 10 x 100 + 50 = 1050 for the
        // purchase, 12.5 x -40 + 25 = -475 for the sale, and -20 for the cash dividend.
        // Interleaving the funds makes browsing skip records, so a step that ignored the fund
        // would show.
        if (d == 2) s.addRecord(1, "B", "92 01 01", 10, 100, 50, 0, 1050);
        else if (d == 5) s.addRecord(1, "S", "92 02 02", 12.5f, -40, 25, 0, -475);
        else if (d == 9) s.addRecord(1, "D", "92 03 03", 0, 0, 0, 20, -20);
        else s.addRecord(2, "B", "91 01 0" + std::to_string(d));
    }
}

const std::vector<std::string> Record2 = {"   Bought", "   92 01 01", "     10.0000",
                                          "    100.0000", "     50.0000", "      0.0000"};
// The record holds -40 shares, but the form shows 40.0000: the word "Sold" carries the sign.
const std::vector<std::string> Record5 = {"   Sold", "   92 02 02", "     12.5000",
                                          "     40.0000", "     25.0000", "      0.0000"};
const std::vector<std::string> Record9 = {"   Div Cash", "   92 03 03", "      0.0000",
                                          "      0.0000", "      0.0000", "     20.0000"};

// A type letter is taken without Enter, while each later field ends with one. The last "\r" leaves
// dividends empty, which is stored as 0. The stray double quote inside the date costs one beep, so
// tests that count beeps must allow for it.
void typeSaleOfForty(FundbookScreen& s) {
    s.t.backend.type("A\r");  // add, leave the samples on their first page
    s.t.backend.type("s92 \"02 02\r12.5\r40\r25\r\r");
}

}  // namespace

TEST(RecordEditor, OpensOnTheFirstRecordOfFundOneWithItsPrompts) {
    FundbookScreen s;
    browsingPortfolio(s);
    runEditor(s);
    EXPECT_EQ(s.row(1), " Funds  =  2             Add, Correct and Delete Records.         Records =   9");
    EXPECT_EQ(s.colors(1, 1), Prompt);
    EXPECT_EQ(s.colors(1, 80), Prompt);
    EXPECT_EQ(s.colors(1, 30), Normal);
    EXPECT_EQ(s.row(3), " NAME OF FUND.......... Alpha Growth");
    EXPECT_EQ(s.text(5, 1, 31), " TYPE OF TRANSACTION...........");
    EXPECT_EQ(s.text(15, 1, 31), " TOTAL OF CASH DIVIDENDS.......");
    EXPECT_EQ(shownValues(s), Record2);
    EXPECT_EQ(s.row(18), "                Go to another F)und, ↑ P)revious or ↓ N)ext Record.");
    EXPECT_EQ(s.row(20), "             H)elp, A)dd Record, C)orrect or D)elete Current Record.");
    EXPECT_EQ(s.text(25, 18, 45), " Select the letter of your choice or <ENTER> ");
    EXPECT_EQ(s.colors(25, 18), Prompt);
    // The current record is a position in the whole table, not within the fund: fund 1's first
    // record stands at 2, since record 1 belongs to fund 2.
    EXPECT_EQ(s.portfolio().currentRecord, 2);
    EXPECT_EQ(s.portfolio().currentFund, 1);
}

TEST(RecordEditor, BrowsesForwardAndBackThroughTheFundsRecords) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> shown;
        float position;
        int beeps;
    };
    // Fund 1 is walked along positions 2, 5 and 9. At either end a step beeps and leaves the form
    // as it was, so N, N, N, P makes one beep and goes from 9 back to 5, with nothing owed for the
    // refused step.
    const Case cases[] = {
        {{"N"}, Record5, 5, 0},
        {{"n", "N"}, Record9, 9, 0},
        {{"N", "N", "N"}, Record9, 9, 1},  // no later record: beep, 9 stays
        {{"N", "N", "N", "P"}, Record5, 5, 1},
        {{Down, Down, Up}, Record5, 5, 0},
        {{"P"}, Record2, 2, 1},  // none before the first
        {{"x"}, Record2, 2, 1},  // not an editor key
    };
    for (const Case& c : cases) {
        FundbookScreen s;
        browsingPortfolio(s);
        // All keys are queued before the editor starts. The arrow keys go through press because
        // they are named keys, not characters to type.
        for (const auto& key : c.keys) s.t.backend.press(key);
        runEditor(s);
        EXPECT_EQ(shownValues(s), c.shown) << c.keys.size();
        EXPECT_EQ(s.portfolio().currentRecord, c.position);
        EXPECT_EQ(s.t.backend.beeps, c.beeps) << c.keys.size();
    }
}

TEST(RecordEditor, EnterReturnsWithTheScreenCleared) {
    FundbookScreen s;
    browsingPortfolio(s);
    s.t.backend.type("\r");
    // Called directly because Enter ends the editor by itself, so the run does not depend on the
    // keys running out. All 25 rows must then be blank, including the prompt row.
    fundbook::editRecords(s.state);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.row(r), "") << r;
}

TEST(RecordEditor, AnotherFundIsPickedWithF) {
    FundbookScreen s;
    browsingPortfolio(s);
    // F opens the choice of funds with fund 1 marked, so one Down and Enter take fund 2. Its first
    // record is table position 1, dated 91 01 01.
    s.t.backend.type("F");
    s.t.backend.press(Down);
    s.t.backend.type("\r");
    runEditor(s);
    EXPECT_EQ(s.row(3), " NAME OF FUND.......... Beta Income");
    EXPECT_EQ(shownValues(s)[1], "   91 01 01");
    EXPECT_EQ(s.portfolio().editorFund, 2);
    EXPECT_EQ(s.portfolio().currentRecord, 1);

    FundbookScreen invalid;  // no valid choice browses fund 1
    browsingPortfolio(invalid);
    // Only two funds exist, so 7 picks none of them and the editor falls back to fund 1.
    invalid.t.backend.type("F7\r");
    runEditor(invalid);
    EXPECT_EQ(invalid.row(3), " NAME OF FUND.......... Alpha Growth");
    EXPECT_EQ(invalid.portfolio().editorFund, 1);
}

TEST(RecordEditor, FundWithoutRecordsHasNothingToCorrectOrDelete) {
    struct Case {
        const char* key;
        const char* message;
    };
    // The two messages differ in length, 47 and 46 characters, so the comparison trims both sides
    // and the next check looks at the cell just behind the message's own end.
    for (const Case c : {Case{"C", "         No Records in Fund to Correct         "},
                         Case{"D", "         No Records in Fund to Delete         "}}) {
        FundbookScreen s;
        s.addFunds({"Alpha", "Beta"});
        s.addRecord(1, "B", "92 01 01");
        // The portfolio does hold a record, but in fund 1. Moving to fund 2 first is what brings
        // up the message about the fund and not the one about an empty file.
        s.t.backend.type("F");
        s.t.backend.press(Down);
        s.t.backend.type(std::string("\r") + c.key);
        runEditor(s);
        EXPECT_EQ(s.row(3), " NAME OF FUND.......... Beta");
        // Without a record the price cell is blank, not 0.0000.
        EXPECT_EQ(s.text(9, 32, 12), std::string(12, ' '));
        EXPECT_EQ(testing_support::trimRight(s.text(22, 15, 47)), testing_support::trimRight(c.message));
        EXPECT_EQ(s.text(22, 15 + static_cast<int>(std::string(c.message).size()), 1), " ");
        EXPECT_EQ(s.text(25, 25, 27), " Press <ENTER> to Continue ");
        EXPECT_EQ(s.portfolio().recordCount, 1);
    }
}

TEST(RecordEditor, EmptyPortfolioRefusesEveryEdit) {
    struct Case {
        const char* key;
        int row, column;
        const char* message;
    };
    // With neither funds nor records, C and D complain of missing records while A and F complain
    // of missing funds. The message for F starts at column 31, the others at 15, hence the
    // position in each case.
    for (const Case c : {Case{"C", 22, 15, "              No Records in File              "},
                         Case{"D", 22, 15, "              No Records in File              "},
                         Case{"A", 22, 15, "        No Fund in File to add a record.       "},
                         Case{"F", 22, 31, "No Funds in File"}}) {
        FundbookScreen s;
        s.t.backend.type(c.key);
        runEditor(s);
        EXPECT_EQ(testing_support::trimRight(s.text(c.row, c.column, 47)),
                  testing_support::trimRight(c.message))
            << c.key;
        EXPECT_EQ(s.portfolio().recordCount, 0);
    }
}

TEST(RecordEditor, AddShowsTheSamplesBesideTheForm) {
    FundbookScreen s;
    s.addFunds({"Alpha"});
    // N turns the samples to another page before Enter leaves them. That page stays at column 50
    // while the form at the left waits for its first entry, the type, marked by a blinking
    // question mark. The menu rows 18, 20 and 25 are blank during entry.
    s.t.backend.type("AN\r");
    runEditor(s);
    EXPECT_EQ(s.text(3, 50, 23), "Entries, Shares Bought.");
    EXPECT_EQ(s.text(5, 50, 1), "B");
    EXPECT_EQ(s.text(7, 50, 8), "92 02 02");
    EXPECT_EQ(s.text(11, 50, 3), "100");
    EXPECT_EQ(s.text(9, 1, 31), " PRICE OF EACH SHARE...........");
    EXPECT_EQ(s.text(5, 33, 2), "? ");
    EXPECT_EQ(s.colors(5, 33), Blinking);
    EXPECT_EQ(s.row(18), "");
    EXPECT_EQ(s.row(20), "");
    EXPECT_EQ(s.row(25), "");
}

TEST(RecordEditor, AddedSaleIsStoredNegativeAndShownPositive) {
    FundbookScreen s;
    s.addFunds({"Alpha"});
    typeSaleOfForty(s);
    runEditor(s);
    ASSERT_EQ(s.portfolio().recordCount, 1);
    const auto& r = s.portfolio().record(1);
    EXPECT_EQ(r.typeCode, "S");
    EXPECT_EQ(r.dateText, "92 02 02");  // the double quote was refused
    EXPECT_EQ(r.fundNumber, 1);
    // The 40 typed becomes -40 because the type is S, and the book cost follows from the signed
    // number: 12.5 x -40 + 25 = -475.
    EXPECT_EQ(r.shares, -40);
    EXPECT_EQ(r.bookCost, -475);
    EXPECT_EQ(s.t.backend.beeps, 1);
    EXPECT_EQ(shownValues(s), (std::vector<std::string>{"   Sold", "   92 02 02", "     12.5000", "     40.0000",
                                                        "     25.0000", "      0.0000"}));
    EXPECT_EQ(s.text(1, 66, 15), " Records =   1 ");
    EXPECT_EQ(s.portfolio().currentRecord, 1);
}

TEST(RecordEditor, NewRecordGoesToTheEndOfTheTable) {
    FundbookScreen s;
    s.addFunds({"Alpha", "Beta"});
    s.addRecord(2, "B", "95 01 01");
    s.addRecord(1, "B", "95 01 01");
    // The sale is dated 92 02 02, earlier than both records held, yet it takes position 3: adding
    // appends and does not sort by date. The new record also becomes the current one.
    typeSaleOfForty(s);
    runEditor(s);
    ASSERT_EQ(s.portfolio().recordCount, 3);
    EXPECT_EQ(s.portfolio().record(3).typeCode, "S");
    EXPECT_EQ(s.portfolio().record(3).fundNumber, 1);
    EXPECT_EQ(s.portfolio().currentRecord, 3);
}

// A type letter outside B, D, F and S beeps and asks again, in the prompt's colours: a
// new record's message and a correction's each in its own words.
TEST(RecordEditor, WrongTypeLetterBeepsAndAsksAgain) {
    const struct {
        const char* what;
        bool correcting;
        const char* keys;
        std::string message;
    } cases[] = {
        {"a new record", false, "A\rx", " Entry must be B, D, F, or S to continue. "},
        {"a correction", true, "C\rCx", " Entry must be B, D, F or S to continue."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FundbookScreen s;
        s.addFunds({"Alpha"});
        if (c.correcting) s.addRecord(1, "S", "92 02 02", 12.5f, -40, 25, 0, -475);
        s.t.backend.type(c.keys);
        runEditor(s);
        EXPECT_EQ(s.text(25, 20, static_cast<int>(c.message.size())), c.message);
        EXPECT_EQ(s.colors(25, 20), Prompt);
        // The message starts at column 20, so its last character stands at 19 + its length.
        // Checking both ends shows that the colours cover the whole text.
        EXPECT_EQ(s.colors(25, 19 + static_cast<int>(c.message.size())), Prompt);
        EXPECT_EQ(s.text(5, 33, 2), "? ");
        EXPECT_EQ(s.t.backend.beeps, 1);
    }
}

TEST(RecordEditor, EntriesThatDoNotFitTheirTypeAreNotStored) {
    // The empty answer after the date leaves the price at 0, which does not fit a purchase of 100
    // shares. The check comes after the last field, so the script answers all six.
    const std::string purchaseWithoutPrice = "A\rB92 02 02\r\r100\r\r\r";
    FundbookScreen s;
    s.addFunds({"Alpha"});
    s.t.backend.type(purchaseWithoutPrice);
    runEditor(s);  // stops at the check message's key
    EXPECT_EQ(s.text(25, 15, 53), " Check your entries. Data will not be saved. <ENTER> ");

    FundbookScreen after;
    after.addFunds({"Alpha"});
    // One more Enter passes the message. The entry is dropped as a whole and the editor is back at
    // its menu.
    after.t.backend.type(purchaseWithoutPrice + "\r");
    runEditor(after);
    EXPECT_EQ(after.portfolio().recordCount, 0);
    EXPECT_EQ(after.text(25, 18, 45), " Select the letter of your choice or <ENTER> ");
}

TEST(RecordEditor, TheThousandthRecordIsTheLast) {
    // With 999 records held there is room for one more, stored at position 1000. With 1000 held, A
    // is refused at once, so that script needs no further keys, and both runs end with 1000
    // records.
    for (int held : {999, 1000}) {
        FundbookScreen s;
        s.addFunds({"Alpha"});
        for (int d = 0; d < held; ++d) s.addRecord(1, "F", "92 01 01", 0, 0, 1, 0, 1);
        // The fee record answers type and date, leaves price and shares empty, gives 30 for fees
        // and leaves dividends empty.
        s.t.backend.type(held == 1000 ? "A" : "A\rF92 12 31\r\r\r30\r\r");
        runEditor(s);
        EXPECT_EQ(s.portfolio().recordCount, 1000) << held;
        if (held == 1000) {
            EXPECT_EQ(s.text(22, 15, 47), "    Cannot add more records, limit is 1,000.   ");
        } else {
            EXPECT_EQ(s.portfolio().record(1000).fees, 30);
        }
    }
}

// Correcting: the pointer chooses a line, C re-enters that one field.

TEST(RecordEditor, CorrectionPointerAndPrompts) {
    FundbookScreen s;
    browsingPortfolio(s);
    // Enter leaves the samples and N moves the pointer from the type on row 5 to the date on row
    // 7. The check of row 5 shows that the old pointer is wiped.
    s.t.backend.type("C\rN");
    runEditor(s);
    EXPECT_EQ(s.text(7, 45, 2), "<-");
    EXPECT_EQ(s.colors(7, 45), Blinking);
    EXPECT_EQ(s.text(5, 45, 3), "   ");
    EXPECT_EQ(s.text(25, 22, 42), " ↑ P)revious, ↓ N)ext, C)hange or <ENTER> ");
    EXPECT_EQ(s.colors(25, 22), Prompt);
    EXPECT_EQ(s.row(18), "");
    EXPECT_EQ(s.row(20), "");
    EXPECT_EQ(s.text(3, 50, 18), "Entry information.");
}

TEST(RecordEditor, CorrectionPointerStopsAtTheFirstAndLastLine) {
    FundbookScreen s;
    browsingPortfolio(s);
    s.t.backend.type("C\rPNNNNNNq");
    runEditor(s);
    EXPECT_EQ(s.text(15, 45, 2), "<-");
    EXPECT_EQ(s.t.backend.beeps, 3);  // above line 1, below line 6, and q

    FundbookScreen back;
    browsingPortfolio(back);
    back.t.backend.type("C\rN\r");  // Enter leaves without a change
    runEditor(back);
    EXPECT_EQ(back.portfolio().record(2).dateText, "92 01 01");
    EXPECT_EQ(shownValues(back), Record2);
}

TEST(RecordEditor, CorrectingOneFieldOfASale) {
    struct Case {
        const char* keys;  // after C and leaving the samples
        const char* type;
        const char* date;
        float price, shares, bookCost;
    };
    // The type, price and shares cases show the book cost worked out anew from all fields: 12.5 x
    // -50 + 25 = -600, 20 x -40 + 25 = -775, and 12.5 x 40 + 25 = 525 once the type is B. Shares
    // are typed without a sign, and the sign follows the type, also when only the type changes.
    const Case cases[] = {
        {"NC93 01 01\r", "S", "93 01 01", 12.5f, -40, -475},  // date only: still a sale of 40
        {"NNNC50\r", "S", "92 02 02", 12.5f, -50, -600},
        {"Cxb", "B", "92 02 02", 12.5f, 40, 525},             // now a purchase; x was refused
        {"NNC20\r", "S", "92 02 02", 20, -40, -775},
    };
    for (const Case& c : cases) {
        FundbookScreen s;
        s.addFunds({"Alpha"});
        s.addRecord(1, "S", "92 02 02", 12.5f, -40, 25, 0, -475);
        s.t.backend.type(std::string("C\r") + c.keys);
        runEditor(s);
        const auto& r = s.portfolio().record(1);
        EXPECT_EQ(r.typeCode, c.type) << c.keys;
        EXPECT_EQ(r.dateText, c.date) << c.keys;
        EXPECT_EQ(r.pricePerShare, c.price) << c.keys;
        EXPECT_EQ(r.shares, c.shares) << c.keys;
        EXPECT_EQ(r.bookCost, c.bookCost) << c.keys;
        EXPECT_EQ(r.fundNumber, 1);
        EXPECT_EQ(s.portfolio().recordCount, 1);
    }
}

TEST(RecordEditor, CorrectionThatNoLongerFitsLeavesTheRecord) {
    FundbookScreen s;
    browsingPortfolio(s);
    s.t.backend.type("C\rNNC0\r");  // a purchase at price 0
    runEditor(s);
    EXPECT_EQ(s.text(25, 15, 53), " Check your entries. Data will not be saved. <ENTER> ");

    FundbookScreen after;
    browsingPortfolio(after);
    // The last Enter passes the check message. The price must then be 10 and the book cost 1050 as
    // before, and the form must show the old values again, not the 0 that was typed.
    after.t.backend.type("C\rNNC0\r\r");
    runEditor(after);
    EXPECT_EQ(after.portfolio().record(2).pricePerShare, 10);
    EXPECT_EQ(after.portfolio().record(2).bookCost, 1050);
    EXPECT_EQ(shownValues(after), Record2);
}

// Deleting sorts the records by date, carrying the deleted one to the end.

namespace {
// Each record has its own price, so a test can tell after sorting which whole record moved, not
// only which date. The records start out of date order, and the one shown first, position 1, is
// neither the earliest nor the latest.
void deletionPortfolio(FundbookScreen& s) {
    s.addFunds({"Alpha", "Beta"});
    s.addRecord(1, "B", "93 01 05", 10, 1, 0, 0, 10);
    s.addRecord(2, "B", "92 11 30", 20, 1, 0, 0, 20);
    s.addRecord(1, "B", "~~ 01 01", 30, 1, 0, 0, 30);  // ranks above any "z"
    s.addRecord(1, "B", "92 02 02", 40, 1, 0, 0, 40);
}
}  // namespace

TEST(RecordEditor, DeleteAsksFirst) {
    FundbookScreen s;
    deletionPortfolio(s);
    s.t.backend.type("D");
    runEditor(s);
    EXPECT_EQ(s.text(25, 5, 66), " Are you sure you wish to delete current record. Y)es or <ENTER> ?");
    EXPECT_EQ(s.colors(25, 5), Prompt);

    FundbookScreen kept;
    deletionPortfolio(kept);
    // Enter at the question declines: the count stays 4 and the order is untouched, so the sort
    // belongs to a confirmed deletion only.
    kept.t.backend.type("D\r");
    runEditor(kept);
    EXPECT_EQ(kept.portfolio().recordCount, 4);
    EXPECT_EQ(kept.portfolio().record(1).dateText, "93 01 05");
}

TEST(RecordEditor, DeletedRecordGoesAndTheRestAreInDateOrder) {
    FundbookScreen s;
    deletionPortfolio(s);
    // A lower case y confirms as well. Record 1, dated 93 01 05, goes, and the other three are
    // sorted across both funds, not within each.
    s.t.backend.type("Dy");
    runEditor(s);
    ASSERT_EQ(s.portfolio().recordCount, 3);
    std::vector<std::string> dates;
    std::vector<float> prices;
    // Reads one position past the new count of 3 on purpose: the place given up must be emptied,
    // with no date, price 0 and fund 0.
    for (int d = 1; d <= 4; ++d) {
        dates.push_back(s.portfolio().record(d).dateText);
        prices.push_back(s.portfolio().record(d).pricePerShare);
    }
    EXPECT_EQ(dates, (std::vector<std::string>{"92 02 02", "92 11 30", "~~ 01 01", ""}));
    EXPECT_EQ(prices, (std::vector<float>{40, 20, 30, 0}));
    EXPECT_EQ(s.portfolio().record(4).fundNumber, 0);
    EXPECT_EQ(s.portfolio().currentRecord, 1);
    EXPECT_EQ(shownValues(s)[1], "   92 02 02");  // the fund's first record in date order
    EXPECT_EQ(s.text(1, 66, 15), " Records =   3 ");
}

TEST(RecordEditor, HelpShowsTheGuideAndKeepsItOnScreen) {
    FundbookScreen s;
    browsingPortfolio(s);
    // Enter closes the guide's own prompt and brings the menu back, while the guide's text stays
    // at column 50 beside the current record.
    s.t.backend.type("H\r");
    runEditor(s);
    EXPECT_EQ(s.text(3, 50, 17), "Using the Editor.");
    EXPECT_EQ(s.text(25, 18, 45), " Select the letter of your choice or <ENTER> ");
    EXPECT_EQ(shownValues(s), Record2);
    EXPECT_EQ(s.row(18), "                Go to another F)und, ↑ P)revious or ↓ N)ext Record.");
}
