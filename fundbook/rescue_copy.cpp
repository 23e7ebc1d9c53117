/*
 * Compares the bytes the portfolio would be saved as with those last stored, and hands them on for
 * a rescue file only where they differ.
 */
#include "fundbook/rescue_copy.h"

#include "fundbook/calc/portfolio_file.h"
#include "screenkit/files/rescue_file.h"

namespace fundbook {

std::string unsavedBytes(const FundbookState& state) {
    // What a file would hold decides; totals, the picked fund and the like do not count.
    std::string bytes = savePortfolio(state.portfolio);
    if (bytes == state.storedPortfolio.bytes()) return {};
    return bytes;
}

std::optional<std::string_view> UnsavedBytesKept::changed() {
    const bool portfolioChanged = text_.update(state_.portfolio);
    const unsigned long stored = state_.storedPortfolio.replacements();
    // Nothing is returned when neither side moved; an empty view, further down, means that the two
    // now agree. storedSeen_ starts without a value, so the first call gets past this test
    // whatever the portfolio holds.
    if (!portfolioChanged && storedSeen_ == stored) return std::nullopt;
    storedSeen_ = stored;
    const std::string_view bytes = text_.bytes();
    if (bytes == state_.storedPortfolio.bytes()) return std::string_view();
    return bytes;
}

std::string writeRescueCopy(const FundbookState& state, const std::vector<std::filesystem::path>& folders) {
    const std::string bytes = unsavedBytes(state);
    if (bytes.empty()) return {};
    const auto written = screenkit::writeRescueFileInFirst(folders, ".FLD", bytes);
    return screenkit::rescueReport("fundbook", "the portfolio", written, folders);
}

}  // namespace fundbook
