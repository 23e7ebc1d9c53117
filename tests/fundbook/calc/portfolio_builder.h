// Portfolios for the computation and command-line tests, built with no console.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "fundbook/calc/portfolio.h"

namespace report_tests {

// One fund, a purchase and a sale, as the portfolio file holds them.
inline const std::string ExampleFile =
    "2,1,\"All Records\",\"31\"\r\n"
    "\"Growth Fund A\",\" 1\"\r\n"
    "1,10,100,50,0,1050,\"B\",\"92 02 02\"\r\n"
    "1,12.5,-40,25,0,-475,\"S\",\"92 05 10\"\r\n"
    "\x1a";


struct Entry {
    int fund;
    std::string type;
    std::string date;
    float price, shares, fees, dividends, bookCost;
};

// A portfolio is too large for the stack of a test.
inline std::unique_ptr<fundbook::Portfolio> portfolioOf(std::initializer_list<std::string> funds,
                                                        std::initializer_list<Entry> entries) {
    auto p = std::make_unique<fundbook::Portfolio>();
    for (const std::string& name : funds) {
        p->fundCount += 1;
        const int k = p->funds();
        p->fund(k).name = name;
        p->fund(k).numberText = (k < 10 ? " " : "") + std::to_string(k);
    }
    for (const Entry& e : entries) {
        p->recordCount += 1;
        p->record(p->recordsHeld()) = {static_cast<float>(e.fund), e.price, e.shares, e.fees, e.dividends,
                                       e.bookCost, e.type, e.date};
    }
    return p;
}

// Fund A: 100 bought at 10. Fund B: 50 bought at 20, then sold at 30.
inline std::unique_ptr<fundbook::Portfolio> workedPortfolio() {
    return portfolioOf({"Alpha Growth", "Beta Income"}, {{1, "B", "92 01 15", 10, 100, 0, 0, 1000},
                                                          {2, "B", "92 02 01", 20, 50, 0, 0, 1000},
                                                          {2, "S", "92 06 30", 30, -50, 0, 0, -1500}});
}

}  // namespace report_tests
