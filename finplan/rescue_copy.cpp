#include "finplan/rescue_copy.h"

#include "finplan/net_worth_file.h"
#include "screenkit/rescue_file.h"

namespace finplan {

std::string writeRescueCopy(const FinplanState& state, const std::filesystem::path& folder) {
    if (state.sheet == state.storedSheet) return {};
    const auto written = screenkit::writeRescueFile(folder, ".BAL", saveNetWorthFile(state.sheet));
    return screenkit::rescueReport("finplan", "the net worth statement", written);
}

}  // namespace finplan
