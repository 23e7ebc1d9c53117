// The load and save dialogs, shared by both programs' data files.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "screenkit/program_state.h"

namespace screenkit {

struct DataFileKind {
    std::string extension;  // ".FLD" or ".BAL"
    float loadMenuChoice;   // the menu item that loads (1 in both)
    float saveMenuChoice;   // 6 in fundbook, 4 in finplan's net worth menu
    // Parses a whole file's bytes; replaces the data in memory only when all of it
    // was read, and returns false (memory unchanged) otherwise.
    std::function<bool(std::string_view content)> read;
    // The bytes of the file for the data in memory, end-of-file byte included.
    std::function<std::string()> write;
};

void loadDataFileDialog(ProgramState& state, const DataFileKind& kind);
void saveDataFileDialog(ProgramState& state, const DataFileKind& kind);
void listDataFiles(ProgramState& state, const DataFileKind& kind);

}  // namespace screenkit
