// fundbook's commands: both reports, the funds and the whole of a portfolio file on standard
// output, and the records and funds put into one (screenkit/command_line.h says how commands run).
//   transactions FILE.FLD [--fund FUND] [--price P] [--csv | --json]
//   value FILE.FLD [--prices PRICES.CSV] [--fund FUND] [--date D] [--csv | --json]
//   report FILE.FLD [--prices PRICES.CSV] [--date D] [--csv | --json | --html]
//   funds FILE.FLD [--csv | --json]
//   export FILE.FLD [--json]
//   import FILE.FLD PORTFOLIO.CSV [--replace]
//   add FILE.FLD --fund FUND --type T [--date D] [--price P] [--shares N] [--fees F] [--dividends D]
//   add-fund FILE.FLD --name NAME
//   sort FILE.FLD
//   returns FILE.FLD [--date D] [--fund FUND] [--prices PRICES.CSV] [--archive OLD.FLD[,...]] [--csv | --json]
//   gains FILE.FLD --year YYYY [--fund FUND] [--archive OLD.FLD[,...]] [--csv | --json]
//   price FILE.FLD --fund FUND --price P [--date D]
//   prices FILE.FLD [--date D] [--import PRICES.CSV] [--json]
//   archive FILE.FLD --before D --to OLD.FLD
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "fundbook/calc/portfolio.h"
#include "screenkit/cli/command_line.h"

namespace fundbook {

screenkit::CommandLineProgram fundbookCommandLine();

// The whole portfolio as export writes it: a row "all_records", a row "fund" per fund
// and a row "record" per record, every figure the shortest that reads back to it.
std::string exportedPortfolio(const Portfolio& portfolio, screenkit::TableForm form);
// The portfolio such a CSV describes, its funds in name order. Anything the file cannot
// hold throws CommandFailure naming `label` and the CSV's line; `note` is told the lines
// whose book cost was not the figures' and was computed.
std::unique_ptr<Portfolio> importedPortfolio(std::string_view bytes, const std::string& label,
                                             const std::function<void(const std::string&)>& note = {});

}  // namespace fundbook
