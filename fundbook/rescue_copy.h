// The rescue copy of a portfolio, written when fundbook is stopped from outside.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fundbook/fundbook_state.h"
#include "screenkit/files/rescue_file.h"

namespace fundbook {

// The bytes of the file a rescue copy would hold now; empty when they would be as last
// loaded or saved.
std::string unsavedBytes(const FundbookState& state);
// Nothing ("") when the portfolio's file would be as last loaded or saved. Otherwise writes it to a
// new RESCUE*.FLD file in the first of `folders` that takes it
// and gives the line for standard error saying where.
std::string writeRescueCopy(const FundbookState& state,
                            const std::vector<std::filesystem::path>& folders = screenkit::rescueFolders());

// unsavedBytes for the copy a crash writes, asked before every frame and wait: the file's
// lines are written again only where the portfolio changed.
class UnsavedBytesKept {
public:
    explicit UnsavedBytesKept(const FundbookState& state) : state_(state) {}
    // The bytes as unsavedBytes gives them, when they may have changed since the last
    // call; nothing when neither the portfolio nor the stored one did.
    std::optional<std::string_view> changed();

private:
    const FundbookState& state_;
    PortfolioFileText text_;
    std::optional<unsigned long> storedSeen_;
};

}  // namespace fundbook
