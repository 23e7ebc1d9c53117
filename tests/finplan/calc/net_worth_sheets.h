// Net worth sheets and the bytes of their files, for the file format's tests and the dialogs'.
#pragma once

#include <string>

#include "finplan/calc/net_worth_sheet.h"

namespace net_worth_tests {

using finplan::NetWorthSheet;

inline std::string emptySlotLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "\"\",\"\",0,0\r\n";
    return lines;
}

inline NetWorthSheet exampleSheet() {
    NetWorthSheet sheet;
    sheet.assetCount = 2;
    sheet.liabilityCount = 1;
    sheet.assets[1] = {"House", 150000};
    sheet.assets[2] = {"Car", 12000};
    sheet.liabilities[1] = {"Mortgage", 95000.5f};
    return sheet;
}

inline const std::string ExampleFile =
    "2,1\r\n\"House\",\"Mortgage\",150000,95000.5\r\n\"Car\",\"\",12000,0\r\n" + emptySlotLines(29) + "\x1a";

// Every slot of both lists in use, with the forms the values can take.
inline NetWorthSheet fullSheet() {
    NetWorthSheet sheet;
    sheet.assetCount = 30;
    sheet.liabilityCount = 30;
    for (std::size_t i = 1; i <= finplan::NetWorthSlots; ++i) {
        sheet.assets[i] = {"Asset " + std::to_string(i) + ", held", static_cast<float>(i) * 1000.25f};
        sheet.liabilities[i] = {"Debt " + std::to_string(i), -static_cast<float>(i) / 4};
    }
    sheet.assets[31].name = "slot 31 beyond the count";
    sheet.liabilities[5] = {"SUB TOTAL", 0};
    return sheet;
}

}  // namespace net_worth_tests
