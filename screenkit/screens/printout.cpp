/*
 * Sends report lines held as data to the printer, the screen or a UTF-8 text. The first two tab
 * and print line by line, while commandLineText gathers the pieces that CommandLineTextStream::add
 * writes.
 */
#include "screenkit/screens/printout.h"

#include "screenkit/text/cp437.h"

namespace screenkit {

void sendToPrinter(Console& console, const Printout& printout) {
    for (const PrintoutLine& line : printout) {
        if (line.column > 1) console.printerTabTo(line.column);
        console.printerPrintLine(line.text);
    }
}

std::string commandLineText(const Printout& printout) {
    std::string text;
    // The stream is a temporary: empty lines it still holds when it is destroyed are never
    // written, which is how trailing ones vanish.
    CommandLineTextStream([&text](std::string_view piece) { text += piece; }).add(printout);
    return text;
}

void CommandLineTextStream::add(const Printout& printout) {
    for (const PrintoutLine& line : printout) {
        if (line.fillsPage) continue;
        if (line.text.empty() && line.column <= 1) {
            ++emptyLinesHeld_;
            continue;
        }
        // Held lines come out ahead of the next text: "A", "", "", "B" writes "A\n" and then
        // "\n\nB\n". The count survives between add calls.
        std::string text(emptyLinesHeld_, '\n');
        emptyLinesHeld_ = 0;
        if (line.column > 1) text.append(static_cast<std::size_t>(line.column - 1), ' ');
        text += cp437ToUtf8(line.text);
        text.push_back('\n');
        write_(text);
    }
}

void showOnScreen(Console& console, const Printout& lines) {
    for (const PrintoutLine& line : lines) {
        if (line.column > 1) console.tabTo(line.column);
        console.printLine(line.text);
    }
}

PrintoutLine reportRulePrintout() { return {std::string(77, '-'), 2}; }

PrintoutLine printerRulePrintout() { return {std::string(68, '-'), 5}; }

}  // namespace screenkit
