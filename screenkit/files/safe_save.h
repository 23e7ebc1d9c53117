// Replacing a data file so that it is never lost: the new content goes to a temporary
// file of this save's own beside the file, is synced, and only then renamed over it.
// Two programs saving the same name at once each rename a complete file of their own,
// so the name always holds one whole version; a stopped save leaves the old file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screenkit/files/disk_file.h"

namespace screenkit {

// Eight random letters and digits, for the temporary file's name.
std::string randomTemporaryTag();

// One save, in the steps open, write, sync and rename, each of which can be driven on
// its own. A step that fails, or a save that ends before the rename, removes the
// temporary file.
class FileReplacement {
public:
    using TagSource = std::function<std::string()>;

    // `file` is the name saved to; when it is a symbolic link the file it leads to is
    // replaced and the link stays. Tests pass their own tags to plant names in the way.
    explicit FileReplacement(const std::filesystem::path& file, TagSource tags = randomTemporaryTag);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the temporary file beside the file replaced, under a name nobody has
    // (exclusive creation, links not followed), with the replaced file's permissions.
    // False when the file replaced is not a regular file or no temporary can be made.
    bool open();
    bool write(std::string_view bytes);
    // Puts the temporary file's content on disk and closes it.
    bool sync();
    // Renames the temporary file over the file replaced and syncs the folder.
    bool rename();
    // write, sync and rename after a successful open.
    bool commit(std::string_view bytes);
    // Gives up the save: the temporary file goes, the file replaced stays as it is.
    void abandon() { discard(); }

    // The file replaced: the one the links lead to.
    const std::filesystem::path& destination() const { return destination_; }
    const std::filesystem::path& temporary() const { return temporary_; }
    // The identity of the new file once it is synced.
    const std::optional<DiskFileIdentity>& written() const { return written_; }

private:
    void discard();

    TagSource tags_;
    std::filesystem::path destination_;
    std::filesystem::path temporary_;
    bool resolved_ = false;
    int fd_ = -1;
    bool created_ = false;
    std::optional<DiskFileIdentity> written_;
};

}  // namespace screenkit
