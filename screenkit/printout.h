// A report's printer lines as data, so that the printer and the command line give the
// same lines: the printer receives them as the report runs, the command line prints
// them all once the report is complete.
#pragma once

#include <string>
#include <vector>

#include "screenkit/console.h"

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

// The printer's half of reportRuleLine.
PrintoutLine reportRulePrintout();

}  // namespace screenkit
