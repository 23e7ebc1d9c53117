// The programs' data files on disk: their names, which file a name means, and reading
// or replacing one whole.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace screenkit {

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
// Replaces `file` (or the file a link named `file` leads to) with bytes as updateFile
// does, whatever it holds now. On failure `file` is untouched and the result is false.
bool replaceFile(const std::filesystem::path& file, std::string_view bytes);

// Why an update of a file did not land, in words that name the file or its folder.
struct FileUpdateFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// One read-change-replace that no other save can come between: the file's content now
// (nothing when there is no such file) goes to `change`, whose result replaces the file
// through the safe save (in place where a rename would lose links or owners). `change`
// throws to give up, which leaves the file as it was. Throws FileUpdateFailure when the
// file cannot be read (or is larger than `largest`) or replaced, and when it changed
// since it was read ("changed since it was read").
//
// The file's SaveLock is taken before the read and held through the rename. It is a
// lock on the file itself, one per open file: one process may hold two at once, so an
// update may run inside another's `change` for a second file (an archive written before
// the portfolio, both under their locks). An update of the same file inside its own
// `change` waits its patience out and lands, and the outer one then fails as changed:
// neither change is lost without a word.
// When the lock cannot be had within SaveLockPatienceMs, the update goes on and checks
// the file's identity once more just before the rename.
void updateFile(const std::filesystem::path& file, std::size_t largest,
                const std::function<std::string(const std::optional<std::string>& current)>& change);

}  // namespace screenkit
