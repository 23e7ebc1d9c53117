// The rescue copy of the net worth statement, written when finplan is stopped from outside.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finplan/finplan_state.h"
#include "screenkit/files/rescue_file.h"

namespace finplan {

// The bytes of the file a rescue copy would hold now; empty when they would be as last
// loaded or saved.
std::string unsavedBytes(const FinplanState& state);
// Nothing ("") when the statement is as last loaded or saved. Otherwise writes it to a
// new RESCUE*.BAL file in the first of `folders` that takes it
// and gives the line for standard error saying where.
std::string writeRescueCopy(const FinplanState& state,
                            const std::vector<std::filesystem::path>& folders = screenkit::rescueFolders());

// unsavedBytes for the copy a crash writes, asked before every frame and wait: the file
// is written again only when the statement or the stored one changed.
class UnsavedBytesKept {
public:
    explicit UnsavedBytesKept(const FinplanState& state) : state_(state) {}
    // The bytes as unsavedBytes gives them, when they may have changed since the last
    // call; nothing when neither statement did.
    std::optional<std::string_view> changed();

private:
    const FinplanState& state_;
    std::optional<NetWorthSheet> sheetSeen_;
    NetWorthSheet storedSeen_;
    std::string bytes_;
};

}  // namespace finplan
