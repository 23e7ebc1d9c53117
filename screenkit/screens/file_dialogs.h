// The load and save dialogs, shared by both programs' data files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screenkit/files/data_files.h"
#include "screenkit/screens/program_state.h"

namespace screenkit {

struct DataFileKind {
    std::string extension;  // ".FLD" or ".BAL"
    float loadMenuChoice;   // the menu item that loads (1 in both)
    float saveMenuChoice;   // 6 in fundbook, 4 in finplan's net worth menu
    // Parses a whole file's bytes; replaces the data in memory only when all of it
    // was read, and returns false (memory unchanged) otherwise.
    std::function<bool(std::string_view content)> read;
    // The bytes of the file for the data in memory, end-of-file byte included;
    // empty when the data cannot be written.
    std::function<std::string()> write;
    // Called once a save has put the whole file on disk (may be empty).
    std::function<void()> saved = {};
    // The largest file the format can hold; a larger one is refused unread.
    std::size_t largestFile = 1 << 20;
};

// Lists the folder, asks for a name and reads the file through kind.read. A file
// with no data (empty, or the end-of-file byte first) changes nothing; a message
// says so for a moment.
void loadDataFileDialog(ProgramState& state, const DataFileKind& kind);
// Lists the folder, offers currentFileName or asks for a name and writes kind.write
// through a temporary file, so the previous file survives any failure. Before it
// replaces the file last loaded or saved that has changed on disk since, it asks.
void saveDataFileDialog(ProgramState& state, const DataFileKind& kind);
// The current folder's path, its data files 18 columns each and the free bytes;
// raises "file not found" (53) when no file matches.
void listDataFiles(ProgramState& state, const DataFileKind& kind);

}  // namespace screenkit
