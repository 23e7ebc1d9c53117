// The import's reader on arbitrary bytes (a CSV the user made in a spreadsheet): it
// refuses or gives a portfolio the file can hold, whose export imports back to the
// same file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fundbook/commands.h"
#include "fundbook/calc/portfolio_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<fundbook::Portfolio> portfolio;
    try {
        portfolio = fundbook::importedPortfolio(bytes, "IN.CSV");
    } catch (const screenkit::CommandFailure& refused) {
        FUZZ_CHECK(std::string_view(refused.what()).starts_with("IN.CSV: "));
        return 0;
    }
    FUZZ_CHECK(portfolio->funds() <= fundbook::MaxFunds && portfolio->recordsHeld() <= fundbook::MaxRecords);
    const std::string file = fundbook::savePortfolio(*portfolio);
    FUZZ_CHECK(!file.empty());
    fundbook::Portfolio loaded;
    FUZZ_CHECK(fundbook::loadPortfolio(file, loaded));
    const auto again = fundbook::importedPortfolio(fundbook::exportedPortfolio(loaded, screenkit::TableForm::Csv), "X");
    FUZZ_CHECK(fundbook::savePortfolio(*again) == file);
    return 0;
}
