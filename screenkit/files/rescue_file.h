// The rescue copy written when a program is stopped from outside while it holds data
// that were never saved: a new file the load dialog can open, never one that exists.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace screenkit {

// The names tried, in order: RESCUE, then RESCUE1 to RESCUE99 (at most 8 characters,
// as the load dialog takes them), each with the extension (".FLD", ".BAL"); `number`
// runs from 0 to LastRescueNumber.
inline constexpr int LastRescueNumber = 99;
std::string rescueFileName(int number, std::string_view extension);

// Writes bytes under the first of those names that no file in `folder` has in any
// letter case. The file is created exclusively, so an existing file is never replaced;
// a file that cannot be written whole is removed again. Returns the path written, or
// nothing when no name was free or the write failed.
std::optional<std::filesystem::path> writeRescueFile(const std::filesystem::path& folder,
                                                     std::string_view extension, std::string_view bytes);

// The folders a rescue copy is tried in, in order: the current folder, $HOME, then
// $TMPDIR or else /tmp; a folder already in the list is not repeated.
std::vector<std::filesystem::path> rescueFolders();
// writeRescueFile in the first of `folders` that takes the copy.
std::optional<std::filesystem::path> writeRescueFileInFirst(const std::vector<std::filesystem::path>& folders,
                                                            std::string_view extension, std::string_view bytes);

// The line for standard error after the terminal has been given back: where the copy
// went, or that none could be written.
std::string rescueReport(std::string_view programName, std::string_view what,
                         const std::optional<std::filesystem::path>& written);
// As above, for a copy tried in `folders` in turn: a copy outside the first folder says
// that the first could not take it; no copy names every folder tried.
std::string rescueReport(std::string_view programName, std::string_view what,
                         const std::optional<std::filesystem::path>& written,
                         const std::vector<std::filesystem::path>& folders);

}  // namespace screenkit
