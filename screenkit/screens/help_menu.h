// Item 8 of both main menus: the help documents and the colour dialog.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "screenkit/screens/program_state.h"

namespace screenkit {

void helpMenu(ProgramState& state);
void viewDocument(ProgramState& state, const std::string& fileName);
void colorDialog(ProgramState& state);

// The help document of that name, in any letter case, in the first of the
// state's help folders that holds it.
std::optional<std::filesystem::path> findHelpDocument(const ProgramState& state, const std::string& fileName);

// The folders the programs search: the current one, then where the suite is installed.
std::vector<std::filesystem::path> defaultHelpFolders();

}  // namespace screenkit
