// The ".BAL" reader on arbitrary bytes: it loads or refuses, and a refusal leaves the
// sheet exactly as it was. Whatever loads has counts within the lists and saves again
// into a file the reader takes back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "finplan/calc/net_worth_file.h"
#include "fuzz_check.h"

namespace {

const finplan::NetWorthSheet& startingSheet() {
    static const finplan::NetWorthSheet held = [] {
        finplan::NetWorthSheet s;
        s.assetCount = 2;
        s.liabilityCount = 1;
        s.assets[1] = {"HOUSE", 150000};
        s.assets[2] = {"SAVINGS", 2500.5f};
        s.liabilities[1] = {"MORTGAGE", 90000};
        return s;
    }();
    return held;
}

bool isWhole(float value) { return value == static_cast<float>(static_cast<int>(value)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const finplan::NetWorthSheet& before = startingSheet();
    finplan::NetWorthSheet sheet = before;

    if (!finplan::loadNetWorthFile(content, sheet)) {
        FUZZ_CHECK(sheet == before);
        return 0;
    }
    FUZZ_CHECK(isWhole(sheet.assetCount) && sheet.assetCount >= 0 && sheet.assetCount <= finplan::MaxNetWorthEntries);
    FUZZ_CHECK(isWhole(sheet.liabilityCount) && sheet.liabilityCount >= 0 &&
               sheet.liabilityCount <= finplan::MaxNetWorthEntries);

    const std::string saved = finplan::saveNetWorthFile(sheet);
    if (!saved.empty()) {
        finplan::NetWorthSheet again;
        FUZZ_CHECK(finplan::loadNetWorthFile(saved, again));
        FUZZ_CHECK(again.assetCount == sheet.assetCount && again.liabilityCount == sheet.liabilityCount);
        for (std::size_t i = 1; i <= finplan::NetWorthSlots; ++i) {
            FUZZ_CHECK(again.assets[i].name == sheet.assets[i].name);
            FUZZ_CHECK(again.liabilities[i].name == sheet.liabilities[i].name);
        }
    }
    return 0;
}
