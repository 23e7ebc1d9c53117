// A small portfolio for the report tests, filled directly rather than through the editor.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "fundbook/fundbook_state.h"
#include "support/scripted.h"

namespace report_tests {

// Holds a console and a portfolio bound to it. Nothing is validated or computed on the way in, so
// tests can also set up holdings that the report arithmetic must reject.
struct ReportFixture {
    // Has to stay above the state, which is built from this console; members are initialized in
    // the order they are declared.
    testing_support::ScriptedConsole t;
    fundbook::FundbookState state{t.console};

    ReportFixture() { state.useTextColors(); }

    fundbook::Portfolio& portfolio() { return state.portfolio; }

    int addFund(const std::string& name) {
        auto& p = state.portfolio;
        // Raised before funds() is read, so that funds() gives the new fund's number, starting at
        // 1. Numbers below 10 get a leading blank, as in " 1" and "10".
        p.fundCount += 1;
        const int k = p.funds();
        p.fund(k).name = name;
        p.fund(k).numberText = (k < 10 ? " " : "") + std::to_string(k);
        return k;
    }

    // Values are stored exactly as passed. The caller gives a sale negative shares and works out
    // the book cost, such as 30 x -50 = -1500 for the sale in workedCase.
    void add(int fund, const std::string& type, const std::string& date, float price, float shares, float fees,
             float dividends, float bookCost) {
        auto& p = state.portfolio;
        p.recordCount += 1;
        auto& r = p.record(p.recordsHeld());
        r.fundNumber = static_cast<float>(fund);
        r.typeCode = type;
        r.dateText = date;
        r.pricePerShare = price;
        r.shares = shares;
        r.fees = fees;
        r.cashDividends = dividends;
        r.bookCost = bookCost;
    }

    // Fund A: 100 bought at 10. Fund B: 50 bought at 20, then sold at 30.
    void workedCase() {
        addFund("Alpha Growth");
        addFund("Beta Income");
        add(1, "B", "92 01 15", 10, 100, 0, 0, 1000);
        add(2, "B", "92 02 01", 20, 50, 0, 0, 1000);
        add(2, "S", "92 06 30", 30, -50, 0, 0, -1500);
    }

    std::vector<std::string> printer() const { return t.backend.printerLines(); }
    std::string row(int r) const { return testing_support::trimRight(t.row(r)); }
};

// Every value of the portfolio a report could touch, exactly, for before/after comparisons.
inline std::string snapshot(const fundbook::Portfolio& p) {
    std::string out;
    auto num = [&out](float v) {
        char buffer[40];
        // %a writes the exact binary value, so even a change in the last bit alters the snapshot.
        // A decimal format with few digits could hide it.
        std::snprintf(buffer, sizeof buffer, "%a ", static_cast<double>(v));
        out += buffer;
    };
    num(p.fundCount);
    num(p.recordCount);
    num(p.currentFund);
    num(p.editorFund);
    num(p.currentRecord);
    out += "\n";
    for (const auto& f : p.fundTable) out += f.name + "|" + f.numberText + "\n";
    for (int d = 1; d <= p.recordsHeld(); ++d) {
        const auto& r = p.record(d);
        out += r.typeCode + "|" + r.dateText + "|";
        for (float v : {r.fundNumber, r.pricePerShare, r.shares, r.fees, r.cashDividends, r.bookCost}) num(v);
        out += "\n";
    }
    const auto& t = p.totals;
    for (const auto* column : {&t.totalShares, &t.totalBookCost, &t.currentPrice, &t.currentValue, &t.gainLoss,
                               &t.gainLossPercent, &t.investedCost}) {
        // Takes the whole column, slot 0 and unused funds included, so a stray write outside the
        // funds in use shows up as well.
        for (float v : *column) num(v);
        out += "\n";
    }
    return out;
}

inline std::string rule(char c) {
    // '-' gives the plain rule and any other character the line-drawing one. That one is appended
    // piece by piece because its character takes several bytes in UTF-8 and does not fit in a
    // char. Both are 77 characters wide after a leading blank.
    if (c == '-') return " " + std::string(77, '-');
    std::string line = " ";
    for (int i = 0; i < 77; ++i) line += "─";
    return line;
}

}  // namespace report_tests
