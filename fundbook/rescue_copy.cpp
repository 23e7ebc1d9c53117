#include "fundbook/rescue_copy.h"

#include "fundbook/portfolio_file.h"
#include "screenkit/rescue_file.h"

namespace fundbook {

std::string writeRescueCopy(const FundbookState& state, const std::filesystem::path& folder) {
    // What a file would hold decides; totals, the picked fund and the like do not count.
    const std::string bytes = savePortfolio(state.portfolio);
    if (bytes == savePortfolio(state.storedPortfolio)) return {};
    const auto written = screenkit::writeRescueFile(folder, ".FLD", bytes);
    return screenkit::rescueReport("fundbook", "the portfolio", written);
}

}  // namespace fundbook
