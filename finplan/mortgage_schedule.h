// The month-by-month schedule shared by the loan and the two detailed mortgages:
// the blended payment, the total interest and a year of the table at a time.
#pragma once

#include <string>
#include <string_view>

#include "finplan/calc/mortgage_schedule.h"
#include "finplan/finplan_state.h"
#include "screenkit/screens/printout.h"

namespace finplan {

// The three-row box the loan and mortgage screens open with; `middle` is the 62
// characters between the box's sides.
void printTitleBox(screenkit::Console& console, std::string_view middle);

// A month row or a total line as the screen and the printer show it.
std::string scheduleLineText(const ScheduleLine& line);

// The printout above the table: the title, the summary and the column heading.
screenkit::Printout scheduleHeadingPrintout(const ScheduleSummary& summary);
// What the printer gets for a line: a month row, or a total block (the rule, the line
// and an empty line).
screenkit::Printout scheduleLinePrintout(const ScheduleLine& line);

// Runs the schedule for inputs already entered (state.menuChoice set by the caller).
// A zero amount, rate or term gives the missing-entry message instead. Leaves the
// print window at rows 1 to 25.
void showSchedule(FinplanState& state, ScheduleKind kind, const ScheduleInputs& inputs);

}  // namespace finplan
