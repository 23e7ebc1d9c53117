// Replacing a data file so that it is never lost: the new content goes to a temporary
// file of this save's own beside the file, is synced, and only then renamed over it.
// Two programs saving the same name at once each rename a complete file of their own,
// so the name always holds one whole version; a stopped save leaves the old file.
// A save that asks the user anything holds the folder's SaveLock from the question to
// the rename, so that no other save can slip in between.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screenkit/files/disk_file.h"
#include "screenkit/files/new_file.h"

namespace screenkit {

// Eight random letters and digits, for the temporary file's name.
std::string randomTemporaryTag();

// The advisory lock every save of a data file takes on the folder the file is renamed
// in (flock on the folder itself: no lock file to leave behind or to be planted, and one
// lock for every spelling of a name). Released when this goes.
class SaveLock {
public:
    enum class Outcome {
        Held,
        Busy,         // another save held it all the time given
        Unavailable,  // the folder cannot be locked (no read permission, a file system without locks)
    };
    SaveLock() = default;
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Tries, then waits `waitStep(ms)` between tries for at most `patienceMs` in all.
    Outcome take(const std::filesystem::path& folder, const std::function<void(int)>& waitStep, int patienceMs);
    bool held() const { return fd_ >= 0; }
    void release();

private:
    int fd_ = -1;
};

// How long a save waits for another copy's save of the same folder to finish.
inline constexpr int SaveLockPatienceMs = 3000;

// Removes the temporary files of `destination`'s name that saves killed before their
// rename left behind: regular files of this user with no other link and a name of the
// temporary form. Only under the folder's SaveLock, which every live save holds.
void removeStaleTemporaries(const std::filesystem::path& destination);

// One save, in the steps examine, open, write, sync and rename, each of which can be
// driven on its own. A step that fails, or a save that ends before the rename, removes
// the temporary file.
class FileReplacement {
public:
    using TagSource = std::function<std::string()>;

    // Why a step failed, for the message the save shows.
    enum class Failure { None, NotAFile, ReadOnly, Unexamined, NoTemporary, Owner, Mode, Write, Sync, Changed, Rename };

    // `file` is the name saved to; when it is a symbolic link the file it leads to is
    // replaced and the link stays (links are followed as followLinks allows). Tests pass
    // their own tags to plant names in the way, and their own calls to make them fail.
    explicit FileReplacement(const std::filesystem::path& file, TagSource tags = randomTemporaryTag,
                             const FileCalls& calls = systemFileCalls());
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False when the name leads nowhere a save may go (a loop, a link refused).
    bool resolved() const { return resolved_; }
    // Looks at the file replaced: false when it is not a regular file, cannot be looked
    // at, or may not be written by this user (root: it has no write permission at all).
    bool examine();
    // After examine(): the file replaced as it is now, if there is one.
    const std::optional<DiskFileIdentity>& replaced() const { return replacedIdentity_; }
    // After examine(): the names the file replaced has (1 when it has no other link).
    unsigned long links() const { return replacing_ ? static_cast<unsigned long>(old_.st_nlink) : 0; }

    // Creates the temporary file beside the file replaced, under a name nobody has
    // (exclusive creation, links not followed), readable by no one who could not read
    // the file replaced, with that file's owner and group. Examines first if need be.
    bool open();
    bool write(std::string_view bytes);
    // Gives the temporary file the replaced file's permissions (a new file: the usual ones
    // under the umask), puts its content on disk and closes it.
    bool sync();
    // Whether the file replaced is still the one examine() saw.
    bool unchanged() const;
    // Renames the temporary file over the file replaced and syncs the folder.
    bool rename();
    // write, sync and rename after a successful open.
    bool commit(std::string_view bytes);
    // Gives up the save: the temporary file goes, the file replaced stays as it is.
    void abandon() { discard(); }

    // The file replaced: the one the links lead to.
    const std::filesystem::path& destination() const { return destination_; }
    // The folder the rename happens in, whose SaveLock the save takes.
    std::filesystem::path folder() const;
    const std::filesystem::path& temporary() const { return temporary_; }
    // The identity of the new file once it is synced.
    const std::optional<DiskFileIdentity>& written() const { return written_; }
    Failure failure() const { return failure_; }

private:
    bool fail(Failure why);
    void discard();

    TagSource tags_;
    const FileCalls* calls_;
    NewFile file_;
    std::filesystem::path destination_;
    std::filesystem::path temporary_;
    bool resolved_ = false;
    bool examined_ = false;
    bool examinedFine_ = false;
    bool replacing_ = false;
    struct stat old_ {};
    std::optional<DiskFileIdentity> replacedIdentity_;
    bool created_ = false;
    bool synced_ = false;
    std::optional<DiskFileIdentity> written_;
    Failure failure_ = Failure::None;
};

}  // namespace screenkit
