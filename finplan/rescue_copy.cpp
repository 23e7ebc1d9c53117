/*
 * Compares the net worth sheet with the stored one and, when they differ, turns it into file
 * bytes; empty bytes mean there is nothing to rescue.
 */
#include "finplan/rescue_copy.h"

#include "finplan/calc/net_worth_file.h"
#include "screenkit/files/rescue_file.h"

namespace finplan {

std::string unsavedBytes(const FinplanState& state) {
    if (state.sheet == state.storedSheet) return {};
    return saveNetWorthFile(state.sheet);
}

std::optional<std::string_view> UnsavedBytesKept::changed() {
    // sheetSeen_ starts unset, so the first call gives bytes even when nothing was edited. The
    // view returned points into bytes_ and lasts until the next change is found.
    if (sheetSeen_ && *sheetSeen_ == state_.sheet && storedSeen_ == state_.storedSheet) return std::nullopt;
    sheetSeen_ = state_.sheet;
    storedSeen_ = state_.storedSheet;
    bytes_ = unsavedBytes(state_);
    return bytes_;
}

std::string writeRescueCopy(const FinplanState& state, const std::vector<std::filesystem::path>& folders) {
    const std::string bytes = unsavedBytes(state);
    if (bytes.empty()) return {};
    const auto written = screenkit::writeRescueFileInFirst(folders, ".BAL", bytes);
    return screenkit::rescueReport("finplan", "the net worth statement", written, folders);
}

}  // namespace finplan
