// finplan's commands: every calculator and the net worth statement, printed on
// standard output (screenkit/command_line.h says how commands run).
//   savings --start A --annual B --rate R --years N [--inflation F] [--csv]
//   growth --cost C --value V --years N [--csv]
//   capital --capital C --years N --rate R [--csv]
//   retirement --start A --rate R --withdraw W --years N [--csv]
//   loan --principal P --rate R --months N [--csv]
//   mortgage --principal P --rate R --years N [--american] [--csv]
//   compare-mortgages --principal P --rate R --years N --vary amount|rate|years --step S [--csv]
//   networth FILE.BAL [--csv]
// The yearly and monthly tables are written as their rows are worked out, after a first
// pass has found any arithmetic error: a term of millions of years is never held.
#pragma once

#include "screenkit/cli/command_line.h"

namespace finplan {

screenkit::CommandLineProgram finplanCommandLine();

}  // namespace finplan
