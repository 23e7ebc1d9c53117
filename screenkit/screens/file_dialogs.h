// The load and save dialogs, shared by both programs' data files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// 1 to 8 letters or digits: nothing that can leave the current folder or pass for an option.
bool isValidBaseName(std::string_view name);
std::string upperCase(std::string_view text);
// The entry of `folder` whose name equals base + extension regardless of letter
// case: the upper-case spelling when present, else the first in name order.
std::optional<std::filesystem::path> findDataFile(const std::filesystem::path& folder, std::string_view base,
                                                  std::string_view extension);
// The data file a command names: the path as given when there is one, else what the
// load dialog would match in the path's folder (any letter case, `extension` added to
// a name that has none). Nothing when neither is there.
std::optional<std::filesystem::path> findNamedDataFile(const std::filesystem::path& named,
                                                       std::string_view extension);
// A file with no data: empty, or the end-of-file byte first. The load dialog leaves
// the data in memory as it is.
bool holdsNoData(std::string_view content);
// The whole content of a regular file of at most `largest` bytes, as the load dialog
// reads it; nothing when it cannot be opened or read, or is larger.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t largest);
// Writes bytes to a temporary file of its own beside `file` (or the file a link named
// `file` leads to), syncs it and renames it over that file. On failure the temporary
// file is removed, `file` is untouched and the result is false.
bool replaceFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace screenkit
