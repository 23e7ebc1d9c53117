// Main menu item 5: browse, add, correct and delete the transaction records of a fund.
#pragma once

#include "fundbook/fundbook_state.h"

namespace fundbook {

// The whole of item 5; returns to the main menu on Enter.
void editRecords(FundbookState& state);

// The form's labels on a cleared screen.
void drawRecordForm(FundbookState& state);
// Show the first record of editorFund at or after currentRecord (before it, backward).
void showFundRecordForward(FundbookState& state);
void showFundRecordBackward(FundbookState& state);

void addRecord(FundbookState& state);
void correctRecord(FundbookState& state);
void deleteRecord(FundbookState& state);
// Type letter, date and the four figures into recordBuffer.
void enterNewRecord(FundbookState& state);
// Stores recordBuffer as record recordCount + 1 of currentFund.
void appendRecord(FundbookState& state);

}  // namespace fundbook
