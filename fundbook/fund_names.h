// The fund table: its list screen, the fund picker, item 4's editing and the name sort.
#pragma once

#include <string>

#include "fundbook/fundbook_state.h"

namespace fundbook {

// What pickFund gives back when the user's choice is no fund.
constexpr float NoFundChosen = 0;

// "NAME OF FUNDS IN FILE" with every fund's number.
void showFundList(FundbookState& state);

// Lets the user pick a fund by arrow keys or a typed number; with offerAllRecords one
// more choice, "All Records", gives AllRecordsFund. Returns 1 to fundCount, 31, or
// NoFundChosen; leaves the chosen value in currentFund either way.
float pickFund(FundbookState& state, bool offerAllRecords);

// Main menu item 4: adds, renames and deletes funds until another key than A, C or D.
void editFundNames(FundbookState& state);

// Puts funds 1 to fundCount in character-code order of name, carrying every record's
// fundNumber along.
void sortFunds(FundbookState& state);
void sortFundsByName(Portfolio& portfolio);
// Item 4's A)dd once the name is typed and the table has room: the fund goes last and
// the table is sorted by name.
void addFund(Portfolio& portfolio, const std::string& name);

}  // namespace fundbook
