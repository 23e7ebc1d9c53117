/*
 * Turns one list of report lines either into console printer calls or into a single UTF-8 string,
 * reading the same columns and texts for both.
 */
#include "screenkit/printout.h"

#include "screenkit/cp437.h"

namespace screenkit {

void sendToPrinter(Console& console, const Printout& printout) {
    for (const PrintoutLine& line : printout) {
        if (line.column > 1) console.printerTabTo(line.column);
        console.printerPrintLine(line.text);
    }
}

std::string commandLineText(const Printout& printout) {
    std::string text;
    std::size_t kept = 0;  // the length up to the last line that is not empty
    for (const PrintoutLine& line : printout) {
        if (line.fillsPage) continue;
        // Columns count from 1, so the report rule's column 2 becomes one leading blank.
        if (line.column > 1) text.append(static_cast<std::size_t>(line.column - 1), ' ');
        text += cp437ToUtf8(line.text);
        text.push_back('\n');
        if (!line.text.empty() || line.column > 1) kept = text.size();
    }
    // Cuts back to the last line kept.
    text.resize(kept);
    return text;
}

PrintoutLine reportRulePrintout() { return {std::string(77, '-'), 2}; }

}  // namespace screenkit
