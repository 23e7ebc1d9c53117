// Records that carry their original positions, for the sort's tests.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fundbook/calc/portfolio.h"

namespace sort_tests {

using fundbook::Portfolio;

// Records with the given dates; each carries its original position as its fees and
// its fund number, so moves can be traced.
inline void fill(Portfolio& p, const std::vector<std::string>& dates) {
    p.recordCount = static_cast<float>(dates.size());
    for (std::size_t i = 0; i < dates.size(); ++i) {
        auto& r = p.record(static_cast<int>(i) + 1);
        r = {};
        r.fundNumber = static_cast<float>(i + 1);
        r.fees = static_cast<float>(i + 1);
        r.typeCode = "B";
        r.dateText = dates[i];
    }
}

inline std::vector<int> order(const Portfolio& p) {
    std::vector<int> result;
    for (int r = 1; r <= p.recordsHeld(); ++r) {
        EXPECT_EQ(p.record(r).fundNumber, p.record(r).fees) << "a record was not moved whole";
        result.push_back(static_cast<int>(p.record(r).fees));
    }
    return result;
}

}  // namespace sort_tests
