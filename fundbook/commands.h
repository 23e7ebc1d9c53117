// fundbook's commands: both reports and the records of a portfolio file, printed on
// standard output (screenkit/command_line.h says how commands run).
//   transactions FILE.FLD [--fund NAME] [--price P] [--csv]
//   value FILE.FLD --prices PRICES.CSV [--csv]
//   export FILE.FLD
#pragma once

#include "screenkit/cli/command_line.h"

namespace fundbook {

screenkit::CommandLineProgram fundbookCommandLine();

}  // namespace fundbook
