// The net worth statement: two lists of categories, 31 slots each.
#pragma once

#include <array>
#include <string>

namespace finplan {

constexpr int MaxNetWorthEntries = 30;
constexpr int NetWorthSlots = 31;

struct NetWorthEntry {
    std::string name;  // empty marks an empty slot
    float value = 0;
    friend bool operator==(const NetWorthEntry&, const NetWorthEntry&) = default;
};

struct NetWorthSheet {
    // Slots 1 to 31 (index 0 unused).
    std::array<NetWorthEntry, NetWorthSlots + 1> assets{};
    std::array<NetWorthEntry, NetWorthSlots + 1> liabilities{};
    float assetCount = 0;
    float liabilityCount = 0;
    friend bool operator==(const NetWorthSheet&, const NetWorthSheet&) = default;
};

}  // namespace finplan
