/*
 * Converts a net worth sheet to and from its data file: a counts line, then 31 slot lines, a fixed
 * layout that the writer and the reader must keep in step.
 */
#include "finplan/calc/net_worth_file.h"

#include "screenkit/text/data_file_text.h"

namespace finplan {

using screenkit::takeCount;
using screenkit::takeNumber;
using screenkit::takeText;

std::string saveNetWorthFile(const NetWorthSheet& sheet) {
    screenkit::DataFileWriter file;
    file.number(sheet.assetCount);
    file.number(sheet.liabilityCount);
    file.endLine();
    // Every slot is written whatever the counts; an asset and a liability share a
    // line only by position.
    for (std::size_t i = 1; i <= NetWorthSlots; ++i) {
        // Both names come before both values; loadNetWorthFile takes the four fields by this
        // order.
        file.text(sheet.assets[i].name);
        file.text(sheet.liabilities[i].name);
        file.number(sheet.assets[i].value);
        file.number(sheet.liabilities[i].value);
        file.endLine();
    }
    return file.finish();
}

bool loadNetWorthFile(std::string_view content, NetWorthSheet& sheet) {
    // Filled in place of the caller's sheet, so a refusal at any later line leaves that sheet as
    // it was.
    NetWorthSheet loaded;
    screenkit::DataFileReader file(content);
    const auto counts = file.line(2);
    if (!counts || !takeCount((*counts)[0], 0, MaxNetWorthEntries, loaded.assetCount) ||
        !takeCount((*counts)[1], 0, MaxNetWorthEntries, loaded.liabilityCount))
        return false;
    for (std::size_t i = 1; i <= NetWorthSlots; ++i) {
        const auto slot = file.line(4);
        if (!slot || !takeText((*slot)[0], loaded.assets[i].name) ||
            !takeText((*slot)[1], loaded.liabilities[i].name) || !takeNumber((*slot)[2], loaded.assets[i].value) ||
            !takeNumber((*slot)[3], loaded.liabilities[i].value))
            return false;
    }
    // Content left over after the 31st slot line refuses the file too.
    if (!file.atEnd()) return false;
    sheet = std::move(loaded);
    return true;
}

}  // namespace finplan
