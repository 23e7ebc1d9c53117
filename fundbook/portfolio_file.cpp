/*
 * Describes portfolio files to the shared load and save dialogs through callbacks. These also keep
 * storedPortfolio in step with what is on disk.
 */
#include "fundbook/portfolio_file.h"

namespace fundbook {

screenkit::DataFileKind portfolioFileKind(FundbookState& state) {
    // The callbacks hold state by reference, so the returned kind must not outlive it.
    screenkit::DataFileKind kind{
        ".FLD",
        1,
        6,
        [&state](std::string_view content) {
            // A failed load returns here, before storedPortfolio is replaced.
            if (!loadPortfolio(content, state.portfolio)) return false;
            state.storedPortfolio = state.portfolio;
            return true;
        },
        [&state] { return savePortfolio(state.portfolio); },
        [&state] { state.storedPortfolio = state.portfolio; },
    };
    kind.largestFile = LargestPortfolioFile;
    return kind;
}

void loadPortfolioFile(FundbookState& state) { screenkit::loadDataFileDialog(state, portfolioFileKind(state)); }

void savePortfolioFile(FundbookState& state) { screenkit::saveDataFileDialog(state, portfolioFileKind(state)); }

}  // namespace fundbook
