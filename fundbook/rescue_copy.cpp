#include "fundbook/rescue_copy.h"

#include "fundbook/calc/portfolio_file.h"
#include "screenkit/files/rescue_file.h"

namespace fundbook {

std::string unsavedBytes(const FundbookState& state) {
    // What a file would hold decides; totals, the picked fund and the like do not count.
    std::string bytes = savePortfolio(state.portfolio);
    if (bytes == savePortfolio(state.storedPortfolio)) return {};
    return bytes;
}

std::string writeRescueCopy(const FundbookState& state, const std::vector<std::filesystem::path>& folders) {
    const std::string bytes = unsavedBytes(state);
    if (bytes.empty()) return {};
    const auto written = screenkit::writeRescueFileInFirst(folders, ".FLD", bytes);
    return screenkit::rescueReport("fundbook", "the portfolio", written, folders);
}

}  // namespace fundbook
