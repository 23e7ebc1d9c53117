/*
 * Drives the fund list, the sort, the add/change/delete editor and the fund picker on a scripted
 * console, then checks the drawn text, colours, beeps and the portfolio left behind. Keys must be
 * queued before the call, because the screens read them from the script as they run. A script that
 * ends early raises ScriptExhausted, which several tests use to stop a screen in mid-dialogue and
 * look at what it shows at that moment. Every scenario builds its own FundbookScreen, so funds,
 * keys and beep counts never carry over.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fund_editing_fixture.h"
#include "fundbook/fund_names.h"

using fund_editing::Blinking;
using fund_editing::FundbookScreen;
using fund_editing::Normal;
using fund_editing::Prompt;
using screenkit::keys::Down;
using screenkit::keys::Up;

namespace {

std::vector<std::string> fundNames(const fundbook::Portfolio& p) {
    std::vector<std::string> names;
    // Funds and records are counted from 1, so these loops include the count itself.
    for (int k = 1; k <= p.funds(); ++k) names.push_back(p.fund(k).name);
    return names;
}

// Gives fund numbers in record order, so a test can tell that a record kept its place while its
// fund number changed.
std::vector<float> fundNumbers(const fundbook::Portfolio& p) {
    std::vector<float> numbers;
    for (int d = 1; d <= p.recordsHeld(); ++d) numbers.push_back(p.record(d).fundNumber);
    return numbers;
}

// Item 4 as the main menu runs it: the list first, then the editor's question.
void runFundEditor(fundbook::FundbookState& state) {
    fundbook::showFundList(state);
    fundbook::editFundNames(state);
}
void runFundEditor(FundbookScreen& s) { runFundEditor(s.state); }

std::vector<std::string> numberTexts(const fundbook::Portfolio& p) {
    std::vector<std::string> texts;
    for (int k = 1; k <= p.funds(); ++k) texts.push_back(p.fund(k).numberText);
    return texts;
}

}  // namespace

// Left-column funds take rows 5 to 19, so fund 16 starts again on row 5 at column 40. There "  16
// ..." uses 8 cells and the cut name 29, which leaves 2 blanks in the 39 cells compared.
TEST(FundList, ListsFifteenFundsLeftAndTheRestRightCutTo29) {
    FundbookScreen s;
    for (int k = 1; k <= 15; ++k) s.addFund((k < 10 ? "Fund 0" : "Fund ") + std::to_string(k));
    s.addFund("Sixteenth fund with a very long name indeed");
    fundbook::showFundList(s.state);
    EXPECT_EQ(s.t.row(1), "                       ┌─────────────────────────────┐" + std::string(26, ' '));
    EXPECT_EQ(s.row(2), "                       │    NAME OF FUNDS IN FILE    │");
    EXPECT_EQ(s.row(3), "                       └─────────────────────────────┘");
    EXPECT_EQ(s.row(4), "");
    EXPECT_EQ(testing_support::trimRight(s.text(5, 1, 39)), "  1 ...Fund 01");
    EXPECT_EQ(s.row(19), "  15 ...Fund 15");
    EXPECT_EQ(s.text(5, 40, 39), "  16 ...Sixteenth fund with a very lo  ");
    EXPECT_EQ(s.colors(5, 3), Normal);
}

// Whatever changes the funds, they stay in character-code order (upper case first),
// numbered from 1 with nothing after the last, each record with its fund under the
// fund's new number, and the list is drawn again with the question under it.
TEST(FundSort, EveryChangeKeepsTheFundsInOrderAndEachRecordWithItsFund) {
    struct Record {
        int fund;
        const char* type;
        const char* date;
    };
    // Records are listed with their old fund numbers, and recordFunds gives the expected new
    // number for each record in the same order.
    struct Case {
        const char* what;
        std::vector<std::string> funds;
        std::vector<Record> records;
        std::vector<std::string> keys;  // into the fund editor; none: the sort alone
        std::vector<std::string> names;
        std::vector<float> recordFunds;
    };
    // In the rename case Alpha becomes Zulu and moves from 1 to 3, while Beta and Gamma move up to
    // 1 and 2, so records on funds 1, 2, 3 end on 3, 1, 2. The last case uses '{' and '~' because
    // both have higher codes than 'z', so a removed fund has to disappear without relying on
    // lower-case z being the end of the order.
    const Case cases[] = {
        {"adding Beta between Alpha and Gamma",
         {"Alpha", "Gamma"},
         {{2, "B", "92 01 01"}, {1, "B", "92 01 02"}, {2, "S", "92 01 03"}},
         {"ABeta\r\r"},
         {"Alpha", "Beta", "Gamma"},
         {3, 1, 3}},
        {"sorting upper case before lower case",
         {"Zeta", "alpha", "Beta"},
         {{1, "B", "1"}, {2, "B", "2"}, {3, "B", "3"}},
         {},
         {"Beta", "Zeta", "alpha"},
         {2, 3, 1}},
        {"renaming fund 1 to sort last",
         {"Alpha", "Beta", "Gamma"},
         {{1, "B", "1"}, {2, "B", "2"}, {3, "B", "3"}},
         {"C\rZulu\r\r"},  // C, Enter picks fund 1, the new name, Enter leaves
         {"Beta", "Gamma", "Zulu"},
         {3, 1, 2}},
        {"deleting fund 2 of 4",
         {"Alpha", "Beta", "Gamma", "Omega"},
         {{4, "B", "1"}, {1, "B", "2"}, {3, "B", "3"}},
         {"D", Down, "\ry\r"},
         {"Alpha", "Gamma", "Omega"},
         {3, 1, 2}},
        {"deleting a fund before names above lower-case z",
         {"Alpha", "Beta", "{Brace} Fund", "~Tilde"},
         {{3, "B", "1"}, {4, "B", "2"}},
         {"D", Down, "\rY\r"},
         {"Alpha", "{Brace} Fund", "~Tilde"},
         {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FundbookScreen s;
        for (const std::string& name : c.funds) s.addFund(name);
        for (const Record& r : c.records) s.addRecord(static_cast<float>(r.fund), r.type, r.date);
        for (const std::string& key : c.keys) {
            // An arrow key is two characters starting with a zero byte and has to go in as one key
            // press. Other strings are typed character by character.
            if (key.size() == 2 && key[0] == '\0') s.t.backend.press(key);
            else s.t.backend.type(key);
        }
        if (c.keys.empty()) fundbook::sortFunds(s.state);
        else runFundEditor(s);
        EXPECT_EQ(fundNames(s.portfolio()), c.names);
        std::vector<std::string> numbers;
        // Number texts carry a leading blank, so fund 1 is stored as " 1".
        for (std::size_t k = 1; k <= c.names.size(); ++k) numbers.push_back(" " + std::to_string(k));
        EXPECT_EQ(numberTexts(s.portfolio()), numbers);
        EXPECT_EQ(fundNumbers(s.portfolio()), c.recordFunds);
        // The entry just past the last fund must be blank. After deleting one of four funds this
        // is entry 4, where the old last fund used to be.
        const fundbook::FundEntry& after = s.portfolio().fund(static_cast<int>(c.names.size()) + 1);
        EXPECT_EQ(after.name, "");
        EXPECT_EQ(after.numberText, "");
        // The sort-only case never ran the editor, so there is no list or question on the screen
        // to compare.
        if (c.keys.empty()) continue;
        for (std::size_t k = 1; k <= c.names.size(); ++k)
            EXPECT_EQ(s.row(4 + static_cast<int>(k)), "  " + std::to_string(k) + " ..." + c.names[k - 1]) << k;
        EXPECT_EQ(s.text(21, 15, 54), " Select A)dd, C)hange, D)elete a FUND name or <ENTER> ");
    }
}

namespace {
// Beta, fund 2, has no record, so deleting it gets as far as the confirmation. D, Down and Enter
// choose it and the script stops there, with the answer still to be given.
void fourFundsTwoUnused(FundbookScreen& s) {
    s.addFunds({"Alpha", "Beta", "Gamma", "Omega"});
    s.addRecord(4, "B", "1");
    s.addRecord(1, "B", "2");
    s.addRecord(3, "B", "3");
    s.t.backend.type("D");
    s.t.backend.press(Down);
    s.t.backend.type("\r");
}
}  // namespace

TEST(FundNames, DeleteAsksBeforeDeleting) {
    FundbookScreen s;
    fourFundsTwoUnused(s);
    // The exception leaves the editor while it waits for the answer, so the question is still on
    // the screen for the checks below.
    s.runUntilKeysRunOut([](fundbook::FundbookState& st) { fundbook::editFundNames(st); });
    EXPECT_EQ(s.text(22, 8, 37), "Are you sure you want to delete: Beta");
    EXPECT_EQ(s.text(25, 30, 19), " Y)es or <ENTER> ? ");
    EXPECT_EQ(s.colors(25, 30), Prompt);
    EXPECT_EQ(s.text(25, 1, 29), std::string(29, ' '));  // the picker's entry line is gone
    EXPECT_EQ(s.colors(22, 8), Normal);
}

TEST(FundNames, AnyOtherAnswerKeepsTheFund) {
    FundbookScreen s;
    s.addFunds({"Alpha", "Beta"});
    // D and Enter pick fund 1, which has no records, n answers the confirmation and the last Enter
    // leaves the editor.
    s.t.backend.type("D\rn\r");
    runFundEditor(s);
    EXPECT_EQ(fundNames(s.portfolio()), (std::vector<std::string>{"Alpha", "Beta"}));
}

TEST(FundNames, FundWithRecordsCannotBeDeleted) {
    FundbookScreen s;
    s.addFunds({"Alpha", "Beta"});
    s.addRecord(1, "B", "1");
    // The picker starts on fund 1, so Enter alone chooses Alpha, the fund that has the record. The
    // script then ends at the pause under the message.
    s.t.backend.type("D\r");
    s.runUntilKeysRunOut([](fundbook::FundbookState& st) { fundbook::editFundNames(st); });
    EXPECT_EQ(s.text(23, 10, 61), "There are record/s in this Fund, which must be deleted first.");
    EXPECT_EQ(s.text(25, 25, 27), " Press <ENTER> to Continue ");

    FundbookScreen again;
    again.addFunds({"Alpha", "Beta"});
    again.addRecord(1, "B", "1");
    // The extra Enter answers the pause. The editor then carries on to its question and finds no
    // key, so the screen is caught after it was drawn again.
    again.t.backend.type("D\r\r");
    again.runUntilKeysRunOut([](fundbook::FundbookState& st) { runFundEditor(st); });
    EXPECT_EQ(fundNames(again.portfolio()), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(again.row(5), "  1 ...Alpha");  // the list and the question again
    EXPECT_EQ(again.row(23), "");
}

TEST(FundNames, ChangeOrDeleteWithoutFundsSaysSoAndReturns) {
    for (const char* action : {"C", "d"}) {
        FundbookScreen s;
        // The single Enter answers the message. Returning without ScriptExhausted shows that the
        // editor does not ask its question again, and the "d" run shows that lower case is
        // accepted.
        s.t.backend.type(std::string(action) + "\r");
        runFundEditor(s);
        EXPECT_EQ(s.text(23, 30, 17), "No Funds in File.") << action;
        EXPECT_EQ(s.t.backend.keysLeft(), 0u);
    }
}

TEST(FundNames, PickerAnswerOutsideTheFundsBeepsAndAsksAgain) {
    FundbookScreen s;
    s.addFunds({"Alpha", "Beta"});
    // With two funds, 9 is out of range. The second Enter goes to the editor's own question: had
    // the picker run again, Enter would have set currentFund to 1.
    s.t.backend.type("C9\r\r");
    runFundEditor(s);
    EXPECT_EQ(s.t.backend.beeps, 1);
    EXPECT_EQ(fundNames(s.portfolio()), (std::vector<std::string>{"Alpha", "Beta"}));
    // currentFund keeps the typed number even when no such fund exists, so it must not be used as
    // an index without checking what pickFund returned.
    EXPECT_EQ(s.portfolio().currentFund, 9);
}

TEST(FundNames, ThirtyFundsRefuseTheNextName) {
    FundbookScreen s;
    for (int k = 0; k < 30; ++k) s.addFunds({"Fund"});
    s.t.backend.type("ANew\r");
    s.runUntilKeysRunOut([](fundbook::FundbookState& st) { fundbook::editFundNames(st); });
    EXPECT_EQ(s.row(15), "       Funds Names limit 30, cannot add more. Start a new File.");
    EXPECT_EQ(s.row(23), "");  // the screen was cleared first
    EXPECT_EQ(s.portfolio().fundCount, 30);
    s.t.backend.type("\r");
    fundbook::editFundNames(s.state);  // gone back to the menu after the pause
}

TEST(FundNames, DoubleQuoteIsRefusedWithABeepAndEmptyNameAddsNothing) {
    FundbookScreen s;
    // Each quote beeps and is dropped while the rest of the name is kept. The second A gets an
    // empty name, which adds no fund and makes no beep, so the count stays at 2.
    s.t.backend.type("AMy \"Best\" Fund\rA\r\r");
    runFundEditor(s);
    EXPECT_EQ(fundNames(s.portfolio()), (std::vector<std::string>{"My Best Fund"}));
    EXPECT_EQ(s.t.backend.beeps, 2);
}

TEST(FundNames, RenameKeepsCommasAndBlanks) {
    FundbookScreen s;
    s.addFunds({"Alpha"});
    // The name is taken as one whole line: the comma does not split it and the leading blank is
    // not trimmed.
    s.t.backend.type("C\r Smith, Jones & Co.\r\r");
    runFundEditor(s);
    EXPECT_EQ(s.portfolio().fund(1).name, " Smith, Jones & Co.");
}

// The picker, on its own.

TEST(FundPicker, DrawsItsEntryLineAndStartsOnFundOne) {
    FundbookScreen s;
    s.addFunds({"Alpha", "Beta"});
    s.t.backend.type("\r");
    EXPECT_EQ(fundbook::pickFund(s.state, false), 1);
    EXPECT_EQ(s.t.row(25), "  ↑ ↓ Enter:                  Select a Fund or <ENTER>            :Type number  ");
    EXPECT_EQ(s.colors(25, 1), Prompt);
    EXPECT_EQ(s.colors(25, 80), Prompt);
    // The pointer is shown by colour alone: the chosen fund's number blinks and the others keep
    // the normal colours.
    EXPECT_EQ(s.colors(5, 3), Blinking);
    EXPECT_EQ(s.portfolio().currentFund, 1);
}

TEST(FundPicker, ArrowsCrossBetweenTheTwoColumns) {
    FundbookScreen s;
    for (int k = 0; k < 20; ++k) s.addFunds({"Fund"});
    // Starting on fund 1, 15 Downs reach fund 16, the top of the right column.
    for (int k = 0; k < 15; ++k) s.t.backend.press(Down);
    s.runUntilKeysRunOut([](fundbook::FundbookState& st) { fundbook::pickFund(st, false); });
    EXPECT_EQ(s.text(5, 41, 3), " 16");
    EXPECT_EQ(s.colors(5, 42), Blinking);
    EXPECT_EQ(s.colors(19, 3), Normal);
    EXPECT_EQ(s.t.backend.beeps, 0);

    // One Down more and two Ups land on fund 15, back in the left column.
    FundbookScreen again;
    for (int k = 0; k < 20; ++k) again.addFunds({"Fund"});
    // 16 Downs reach fund 17 on row 6 and the two Ups go back through 16 to 15. Both right-column
    // numbers must have lost their blinking by then.
    for (int k = 0; k < 16; ++k) again.t.backend.press(Down);
    again.t.backend.press(Up);
    again.t.backend.press(Up);
    again.t.backend.type("\r");
    EXPECT_EQ(fundbook::pickFund(again.state, false), 15);
    EXPECT_EQ(again.colors(19, 3), Blinking);
    EXPECT_EQ(again.colors(5, 42), Normal);
    EXPECT_EQ(again.colors(6, 42), Normal);
}

TEST(FundPicker, BeepsAtBothEnds) {
    FundbookScreen s;
    for (int k = 0; k < 15; ++k) s.addFunds({"Fund"});
    for (int k = 0; k < 15; ++k) s.t.backend.press(Down);  // the 15th goes past the last fund
    s.t.backend.type("\r");
    // 14 Downs already reach fund 15. The extra one beeps and leaves the pointer there instead of
    // wrapping to fund 1.
    EXPECT_EQ(fundbook::pickFund(s.state, false), 15);
    EXPECT_EQ(s.t.backend.beeps, 1);
    EXPECT_EQ(s.colors(19, 3), Blinking);
    EXPECT_EQ(s.colors(18, 3), Normal);

    FundbookScreen top;
    top.addFunds({"Alpha", "Beta"});
    top.t.backend.press(Up);    // beyond the first choice
    top.t.backend.press(Down);  // to 2
    top.t.backend.press(Up);    // back to 1 also beeps
    top.t.backend.type("\r");
    EXPECT_EQ(fundbook::pickFund(top.state, false), 1);
    // An Up that ends on fund 1 beeps whether or not the pointer moved: one beep for the first Up,
    // none for Down, one for the last Up.
    EXPECT_EQ(top.t.backend.beeps, 2);
}

TEST(FundPicker, AllRecordsIsTheChoiceAfterTheLastFund) {
    FundbookScreen s;
    s.addFunds({"A", "B", "C", "D"});
    // Four Downs go from 1 to 5, one past the four funds. That choice is shown as 5 but returned
    // as AllRecordsFund, so its value does not depend on how many funds there are.
    for (int k = 0; k < 4; ++k) s.t.backend.press(Down);
    s.t.backend.type("\r");
    EXPECT_EQ(fundbook::pickFund(s.state, true), fundbook::AllRecordsFund);
    // The fund limit is 30, so 31 can never be the number of a real fund.
    EXPECT_EQ(s.portfolio().currentFund, 31);
    EXPECT_EQ(s.text(21, 30, 18), " 5 ... All Records");
    EXPECT_EQ(s.colors(21, 31), Blinking);
    EXPECT_EQ(s.colors(8, 3), Normal);

    FundbookScreen first;
    first.addFunds({"A", "B", "C", "D"});
    // Offering All Records does not move the starting point: Enter alone still picks fund 1.
    first.t.backend.type("\r");
    EXPECT_EQ(fundbook::pickFund(first.state, true), 1);
}

TEST(FundPicker, TypedDigitsMakeOneNumber) {
    struct Case {
        int funds;
        float result;
    };
    // Both cases type 12. With 12 funds it is the last valid number, and with 5 it is refused,
    // although 1 and 2 taken singly would both be valid there.
    for (const Case c : {Case{12, 12}, Case{5, fundbook::NoFundChosen}}) {
        FundbookScreen s;
        for (int k = 0; k < c.funds; ++k) s.addFunds({"Fund"});
        s.t.backend.type("12\r");
        EXPECT_EQ(fundbook::pickFund(s.state, false), c.result);
        EXPECT_EQ(s.portfolio().currentFund, 12);
        EXPECT_EQ(s.text(25, 54, 5), " : 12");
        EXPECT_EQ(s.colors(25, 58), Prompt);
    }
}

TEST(FundPicker, LastWayUsedCountsAndOtherKeysBeep) {
    FundbookScreen s;
    s.addFunds({"A", "B", "C"});
    // The typed 3 is overruled by the later arrow key, so Enter returns the pointer's fund 1. The
    // x and the Up give one beep each.
    s.t.backend.type("3x");
    s.t.backend.press(Up);  // the pointer goes from 1 to 1 again, which beeps
    s.t.backend.type("\r");
    EXPECT_EQ(fundbook::pickFund(s.state, false), 1);
    EXPECT_EQ(s.t.backend.beeps, 2);
}

TEST(FundPicker, TypedNumberNeverRunsOffRow25) {
    FundbookScreen s;
    s.addFunds({"A"});
    s.t.backend.type(std::string(30, '9') + "\r");
    EXPECT_EQ(fundbook::pickFund(s.state, false), fundbook::NoFundChosen);
    // The entry starts at column 54 and its " : " takes 3 cells, which leaves columns 57 to 80 for
    // 24 digits. The other 6 of the 30 typed are refused with a beep each.
    EXPECT_EQ(s.text(25, 54, 27), " : " + std::string(24, '9'));
    EXPECT_EQ(s.t.backend.beeps, 6);
    // A character written past the end of the bottom row could push the screen up, and fund 1
    // would then no longer be on row 5.
    EXPECT_EQ(s.row(5), "  1 ...A");  // nothing scrolled
}

TEST(FundPicker, AClickOnAFundPicksItAndAClickElsewhereDoesNothing) {
    const struct {
        const char* name;
        int row;
        int column;
        bool offerAllRecords;
        // Fund 3 is on row 4 + 3 = 7, and fund 17 is the second in the right column, on row 6. The
        // columns lie within the name text, so a click need not hit the number.
        float picked;
    } cases[] = {
        {"first column", 7, 10, false, 3},
        {"second column", 6, 45, false, 17},
        {"all records", 21, 35, true, fundbook::AllRecordsFund},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FundbookScreen s;
        // Twenty funds fill rows 5 to 19 on the left but only 5 to 9 on the right. Row 16 on the
        // right would be fund 27, which does not exist here.
        for (int k = 0; k < 20; ++k) s.addFunds({"Fund"});
        // The title, rows with no fund: nothing, and no beep.
        for (const auto& [row, column] : {std::pair{2, 30}, std::pair{20, 10}, std::pair{16, 45}})
            s.t.backend.press(screenkit::keys::click(row, column));
        // No Enter is queued after this click, so the click has to choose the fund and end the
        // picker by itself.
        s.t.backend.press(screenkit::keys::click(c.row, c.column));
        if (c.offerAllRecords) {
            EXPECT_EQ(fundbook::pickFund(s.state, true), c.picked);
        } else {
            EXPECT_EQ(fundbook::pickFund(s.state, false), c.picked);
        }
        EXPECT_EQ(s.t.backend.beeps, 0);
        // An empty script shows that the stray clicks were read and passed over, and that the
        // picker stopped only at the last one.
        EXPECT_EQ(s.t.backend.keysLeft(), 0u);
    }
}
