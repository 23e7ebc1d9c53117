// The ".FLD" reader on arbitrary bytes: it loads or refuses, and a refusal leaves the
// portfolio exactly as it was. Whatever loads obeys the table limits and saves again
// into a file the reader takes back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fundbook/calc/portfolio_file.h"
#include "fuzz_check.h"

namespace {

// A portfolio that already holds data, so that a refusal which touched it would show.
const fundbook::Portfolio& startingPortfolio() {
    static const auto held = [] {
        auto p = std::make_unique<fundbook::Portfolio>();
        p->fundCount = 2;
        p->recordCount = 3;
        p->fund(1) = {"ALPHA GROWTH", " 1"};
        p->fund(2) = {"BETA INCOME", " 2"};
        for (int r = 1; r <= 3; ++r) {
            fundbook::TransactionRecord& rec = p->record(r);
            rec.fundNumber = static_cast<float>(1 + r % 2);
            rec.pricePerShare = 10.5f * static_cast<float>(r);
            rec.shares = 100;
            rec.fees = 1.25f;
            rec.bookCost = rec.pricePerShare * rec.shares + rec.fees;
            rec.typeCode = "B";
            rec.dateText = "89 01 0" + std::to_string(r);
        }
        p->record(700).typeCode = "S";  // beyond the count: must survive a load untouched
        return p;
    }();
    return *held;
}

bool isWhole(float value) { return value == static_cast<float>(static_cast<int>(value)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const fundbook::Portfolio& before = startingPortfolio();
    auto portfolio = std::make_unique<fundbook::Portfolio>(before);

    if (!fundbook::loadPortfolio(content, *portfolio)) {
        FUZZ_CHECK(*portfolio == before);
        return 0;
    }
    const fundbook::Portfolio& p = *portfolio;
    FUZZ_CHECK(isWhole(p.fundCount) && p.fundCount >= 0 && p.fundCount <= fundbook::MaxFunds);
    FUZZ_CHECK(isWhole(p.recordCount) && p.recordCount >= 0 && p.recordCount <= fundbook::MaxRecords);
    for (int r = 1; r <= p.recordsHeld(); ++r) {
        const float fund = p.record(r).fundNumber;
        FUZZ_CHECK(isWhole(fund) && fund >= 1 && fund <= p.fundCount);
    }
    // Positions beyond the new counts keep what they held.
    if (p.recordsHeld() < 700) FUZZ_CHECK(p.record(700) == before.record(700));

    const std::string saved = fundbook::savePortfolio(p);
    if (!saved.empty()) {
        auto again = std::make_unique<fundbook::Portfolio>(p);
        FUZZ_CHECK(fundbook::loadPortfolio(saved, *again));
        FUZZ_CHECK(again->fundCount == p.fundCount && again->recordCount == p.recordCount);
        for (int f = 1; f <= p.funds(); ++f) FUZZ_CHECK(again->fund(f) == p.fund(f));
    }
    return 0;
}
