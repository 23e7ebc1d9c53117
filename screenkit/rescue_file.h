// The rescue copy written when a program is stopped from outside while it holds data
// that were never saved: a new file the load dialog can open, never one that exists.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace screenkit {

// The names tried, in order: RESCUE, then RESCUE1 to RESCUE99 (at most 8 characters,
// as the load dialog takes them), each with the extension (".FLD", ".BAL").
std::string rescueFileName(int number, std::string_view extension);

// Writes bytes under the first of those names that no file in `folder` has in any
// letter case. The file is created exclusively, so an existing file is never replaced;
// a file that cannot be written whole is removed again. Returns the path written, or
// nothing when no name was free or the write failed.
std::optional<std::filesystem::path> writeRescueFile(const std::filesystem::path& folder,
                                                     std::string_view extension, std::string_view bytes);

// The line for standard error after the terminal has been given back: where the copy
// went, or that none could be written.
std::string rescueReport(std::string_view programName, std::string_view what,
                         const std::optional<std::filesystem::path>& written);

}  // namespace screenkit
