// The rescue copy of a portfolio, written when fundbook is stopped from outside.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fundbook/fundbook_state.h"
#include "screenkit/files/rescue_file.h"

namespace fundbook {

// Nothing ("") when the portfolio's file would be as last loaded or saved. Otherwise writes it to a
// new RESCUE*.FLD file in the first of `folders` that takes it
// and gives the line for standard error saying where.
// The bytes of the file a rescue copy would hold now; empty when they would be as last
// loaded or saved.
std::string unsavedBytes(const FundbookState& state);
std::string writeRescueCopy(const FundbookState& state,
                            const std::vector<std::filesystem::path>& folders = screenkit::rescueFolders());

}  // namespace fundbook
