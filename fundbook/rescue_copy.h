// The rescue copy of a portfolio, written when fundbook is stopped from outside.
#pragma once

#include <filesystem>
#include <string>

#include "fundbook/fundbook_state.h"

namespace fundbook {

// Nothing ("") when the portfolio's file would be as last loaded or saved. Otherwise writes it to a
// new RESCUE*.FLD file in `folder` and gives the line for standard error saying where.
std::string writeRescueCopy(const FundbookState& state, const std::filesystem::path& folder = ".");

}  // namespace fundbook
