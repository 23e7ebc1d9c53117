/*
 * Describes the .BAL net worth file to the shared load and save dialogs, with callbacks that keep
 * the stored sheet in step with the file.
 */
#include "finplan/net_worth_file.h"

namespace finplan {

screenkit::DataFileKind netWorthFileKind(FinplanState& state) {
    screenkit::DataFileKind kind{
        ".BAL",
        1,
        4,
        [&state](std::string_view content) {
            // A failed load leaves the stored sheet alone; only a good one becomes the new copy to
            // compare with.
            if (!loadNetWorthFile(content, state.sheet)) return false;
            state.storedSheet = state.sheet;
            return true;
        },
        [&state] { return saveNetWorthFile(state.sheet); },
        [&state] { state.storedSheet = state.sheet; },
    };
    kind.largestFile = LargestNetWorthFile;
    return kind;
}

void loadNetWorthDialog(FinplanState& state) { screenkit::loadDataFileDialog(state, netWorthFileKind(state)); }

void saveNetWorthDialog(FinplanState& state) { screenkit::saveDataFileDialog(state, netWorthFileKind(state)); }

}  // namespace finplan
