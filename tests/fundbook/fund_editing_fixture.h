// A fundbook state on a scripted console, with builders for small portfolios.
#pragma once

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "fundbook/fundbook_state.h"
#include "screenkit/text/pictures.h"
#include "support/scripted.h"

namespace fund_editing {

struct FundbookScreen {
    testing_support::ScriptedConsole t;
    fundbook::FundbookState state{t.console};

    FundbookScreen() {
        // As the main menu leaves things: the whole screen is the window, user colours set.
        t.console.setPrintWindow(1, 25);
        state.useTextColors();
    }

    fundbook::Portfolio& portfolio() { return state.portfolio; }

    void addFund(const std::string& name) {
        portfolio().fundCount += 1;
        const int position = portfolio().funds();
        portfolio().fund(position).name = name;
        portfolio().fund(position).numberText = screenkit::numberToText(static_cast<float>(position));
    }
    void addFunds(std::initializer_list<const char*> names) {
        for (const char* name : names) addFund(name);
    }

    void addRecord(float fund, const std::string& type, const std::string& date, float price = 10, float shares = 1,
                   float fees = 0, float dividends = 0, float bookCost = 10) {
        portfolio().recordCount += 1;
        auto& r = portfolio().record(portfolio().recordsHeld());
        r = {fund, price, shares, fees, dividends, bookCost, type, date};
    }

    // Runs a screen that keeps reading keys until the script is used up.
    template <typename Screen>
    void runUntilKeysRunOut(Screen screen) {
        EXPECT_THROW(screen(state), screenkit::ScriptExhausted);
    }

    std::string text(int row, int column, int length) const { return t.text(row, column, length); }
    std::string row(int r) const { return testing_support::trimRight(t.row(r)); }
    testing_support::Colors colors(int row, int column) const {
        return testing_support::colorsAt(t.console, row, column);
    }
};

constexpr testing_support::Colors Prompt{3, 4};
constexpr testing_support::Colors Blinking{31, 3};
constexpr testing_support::Colors Normal{0, 3};

}  // namespace fund_editing
