// A report's printer lines as data, so that the printer and the command line give the
// same lines: the printer receives them as the report runs, the command line prints
// them all once the report is complete.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screenkit/console/console.h"

namespace screenkit {

struct PrintoutLine {
    std::string text;
    int column = 1;          // the printer tabs to this column before the text
    bool fillsPage = false;  // an empty line that only pads a printer page
};
using Printout = std::vector<PrintoutLine>;

// Each line as a tab to its column (when past column 1) and the text with a line end.
void sendToPrinter(Console& console, const Printout& printout);

// The lines as the command line prints them: code page 437 shown as UTF-8, blanks up
// to each line's column, every line ended by LF. Lines that only fill a page, and
// empty lines at the end, are left out.
std::string commandLineText(const Printout& printout);

// commandLineText a piece at a time, for output too long to hold: the lines go to
// `write` as they come, but an empty line waits until a line follows it, so that the
// whole is what commandLineText gives for all the pieces together.
class CommandLineTextStream {
public:
    explicit CommandLineTextStream(std::function<void(std::string_view)> write) : write_(std::move(write)) {}
    void add(const Printout& printout);

private:
    std::function<void(std::string_view)> write_;
    std::size_t emptyLinesHeld_ = 0;
};

// Lines shown on the screen as the printer gets them, from the cursor: a tab to each
// line's column, the text, a line end. For results that have no printout, which the
// command line prints as the screen shows them.
void showOnScreen(Console& console, const Printout& lines);

// The printer's half of reportRuleLine.
PrintoutLine reportRulePrintout();
// printerRuleLine as a printout line.
PrintoutLine printerRulePrintout();

}  // namespace screenkit
