#include "finplan/rescue_copy.h"

#include "finplan/calc/net_worth_file.h"
#include "screenkit/files/rescue_file.h"

namespace finplan {

std::string writeRescueCopy(const FinplanState& state, const std::vector<std::filesystem::path>& folders) {
    if (state.sheet == state.storedSheet) return {};
    const auto written = screenkit::writeRescueFileInFirst(folders, ".BAL", saveNetWorthFile(state.sheet));
    return screenkit::rescueReport("finplan", "the net worth statement", written, folders);
}

}  // namespace finplan
