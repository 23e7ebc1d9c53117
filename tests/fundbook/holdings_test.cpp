/*
 * Exercises the arithmetic and the field check behind a fund record entry. A test fills the record
 * buffer, lets computeRecordBookCost rewrite shares and book cost in that buffer, and then, where
 * validity matters, hands the same state to checkRecordEntries. The check therefore sees a sale's
 * shares already negative. Results are read back from the buffer, the screen text and colours, and
 * the number of scripted keys left over.
 */
#include <string>

#include <gtest/gtest.h>

#include "fund_editing_fixture.h"
#include "fundbook/holdings.h"

using fund_editing::FundbookScreen;
using fund_editing::Prompt;

namespace {

// The first five fields are what the user enters; the last two are what the buffer must hold after
// the computation, whether or not the entry is valid.
struct EntryCase {
    const char* type;
    float price, shares, fees, dividends;
    bool valid;
    float storedShares, bookCost;
};

void fillBuffer(FundbookScreen& s, const EntryCase& c) {
    auto& b = s.portfolio().recordBuffer;
    b.typeCode = c.type;
    b.dateText = "92 02 02";
    b.pricePerShare = c.price;
    b.shares = c.shares;
    b.fees = c.fees;
    b.cashDividends = c.dividends;
    b.bookCost = 12345;  // whatever the last entry left
}

}  // namespace

TEST(RecordEntries, BookCostAndTypeCheckForEachKindOfEntry) {
    // A sale of 40 at 12.5 with fees of 25 stores -40 shares and costs -(40 x 12.5) + 25 = -475. A
    // cash dividend of 20 gives -20, its fees of 3 left out.
    const EntryCase cases[] = {
        {"B", 10, 100, 50, 0, true, 100, 1050},
        {"S", 12.5f, 40, 25, 0, true, -40, -475},
        {"S", 10, 100, 50, 0, true, -100, -950},
        {"D", 0, 0, 3, 20, true, 0, -20},     // cash dividend: fees are not tested
        {"D", 10, 2, 0, 0, true, 2, 0},       // dividend in shares
        {"D", 10, 2, 1, 0, false, 2, 0},      // ... but not with fees
        {"D", 10, 5, 0, 100, false, 5, -100}, // price and cash together
        {"B", 10, 100, 50, 5, false, 100, 1050},
        {"B", 0, 100, 0, 0, false, 100, 0},
        {"S", 12, 0, 0, 0, false, 0, 0},
        {"F", 0, 0, 30, 0, true, 0, 30},
        {"F", 1, 0, 30, 0, false, 0, 30},
        {"F", 0, 0, 0, 0, false, 0, 0},
        {"D", 0, 0, 0, 0, false, 0, 0},
    };
    for (const EntryCase& c : cases) {
        // A new screen for each case keeps the key count below independent of earlier cases.
        FundbookScreen s;
        fillBuffer(s, c);
        s.t.backend.type("x");  // the key the check message waits for
        fundbook::computeRecordBookCost(s.state);
        EXPECT_EQ(s.portfolio().recordBuffer.shares, c.storedShares) << c.type << " " << c.price;
        EXPECT_EQ(s.portfolio().recordBuffer.bookCost, c.bookCost) << c.type << " " << c.price;
        EXPECT_EQ(fundbook::checkRecordEntries(s.state), c.valid) << c.type << " " << c.price << " " << c.fees;
        // A valid entry never waits, so the key is still there; a refused one uses it up to
        // dismiss the message.
        EXPECT_EQ(s.t.backend.keysLeft(), c.valid ? 1u : 0u);
    }
}

TEST(RecordEntries, ValidEntryFlashesInstructionCarriedOut) {
    FundbookScreen s;
    fillBuffer(s, {"B", 10, 100, 50, 0, true, 100, 1050});
    fundbook::computeRecordBookCost(s.state);
    // No key is scripted here, so returning at all shows that the success message does not wait.
    EXPECT_TRUE(fundbook::checkRecordEntries(s.state));
    EXPECT_EQ(s.text(25, 30, 26), " Instruction carried out. ");
    EXPECT_EQ(s.colors(25, 30), (testing_support::Colors{31, 4}));
}

TEST(RecordEntries, EntryThatDoesNotFitShowsTheCheckMessageAndWaits) {
    FundbookScreen s;
    fillBuffer(s, {"B", 10, 100, 50, 5, false, 100, 1050});
    fundbook::computeRecordBookCost(s.state);
    // With no key scripted, the wait ends in ScriptExhausted, which leaves the message on screen
    // for the checks that follow.
    EXPECT_THROW(fundbook::checkRecordEntries(s.state), screenkit::ScriptExhausted);
    EXPECT_EQ(s.text(25, 15, 53), " Check your entries. Data will not be saved. <ENTER> ");
    EXPECT_EQ(s.colors(25, 15), Prompt);
    EXPECT_EQ(s.t.console.foreground(), 0);
    EXPECT_EQ(s.t.console.background(), 3);
}

TEST(RecordEntries, BookCostIsOneFormulaRoundedOnce) {
    FundbookScreen s;
    // The two figures are neighbouring floats, so the exact comparison notices a single extra
    // rounding of 12.37 x 7 + 0.1.
    fillBuffer(s, {"B", 12.37f, 7, 0.1f, 0, true, 7, 0});
    fundbook::computeRecordBookCost(s.state);
    // In single precision throughout the sum would be 86.6899948.
    EXPECT_EQ(s.portfolio().recordBuffer.bookCost, 86.6900024f);
}

TEST(RecordEntries, OverflowGoesToTheErrorHandler) {
    FundbookScreen s;
    // 1e30 x 1e30 is 1e60, far above the largest float of about 3.4e38.
    fillBuffer(s, {"B", 1e30f, 1e30f, 0, 0, false, 0, 0});
    EXPECT_THROW(fundbook::computeRecordBookCost(s.state), screenkit::ReturnToMainMenu);
    EXPECT_EQ(s.state.lastErrorNumber, screenkit::ErrorOverflow);
}
