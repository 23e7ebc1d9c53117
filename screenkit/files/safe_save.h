// Replacing a data file so that it is never lost: the new content goes to a temporary
// file of this save's own beside the file, is synced, and only then renamed over it.
// Two programs saving the same name at once each rename a complete file of their own,
// so the name always holds one whole version; a stopped save leaves the old file.
// Where a rename would lose something (other hard links, an owner or group this user
// cannot give a new file), the file is written in place instead, with a whole synced
// copy of the old content beside it until the new content is on disk.
// A save holds the file's SaveLock from its last look at the file to the rename, and
// never while it waits for a key.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screenkit/files/disk_file.h"
#include "screenkit/files/new_file.h"

namespace screenkit {

// Eight random letters and digits, for the temporary file's name.
std::string randomTemporaryTag();

// The lock every save of a data file takes on the file itself: an open-file-description
// write lock (fcntl F_OFD_SETLK), which only someone who may write the file can take, so
// nobody who may only read the file or its folder can hold its saves up; and one per
// open file, so one process may hold the locks of two files at once (a file and its
// archive), and two of its saves of one file exclude each other as two programs' do.
// A file that is not there has no lock: its save creates it only if nobody has meanwhile.
// Released when this goes.
class SaveLock {
public:
    enum class Outcome {
        Held,
        Absent,       // no file of the name: nothing to lock
        Busy,         // another save held it all the time given
        Unavailable,  // the file cannot be opened for writing or locked (not this user's to write)
    };
    SaveLock() = default;
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Locks the file `file` names (no link followed), and makes sure that the name still
    // leads to the file locked: a save that renamed a new file in meanwhile is waited
    // out and the new file locked. Tries, then waits `waitStep(ms)` between tries for at
    // most `patienceMs` in all.
    Outcome take(const std::filesystem::path& file, const std::function<void(int)>& waitStep, int patienceMs);
    void release();

private:
    int fd_ = -1;
};

// How long a save waits for another save of the same file to finish, before it goes on
// without the lock and checks the file once more just before its rename.
inline constexpr int SaveLockPatienceMs = 3000;

// Removes the temporary files of `destination`'s name that saves killed before their
// rename left behind: regular files of this user with no other link and a name of the
// temporary form, that no live save holds (each holds a lock on its own temporary).
void removeStaleTemporaries(const std::filesystem::path& destination);

// The copies of the old content that saves in place cut short left beside
// `destination` (NAME.<tag>.old, this user's regular files), in name order, in the
// folder as `destination` names it (a bare name: bare names). A save in
// place removes its own once the new content is on disk; one that remains is the whole
// old file of a save that did not finish, and is left for the user.
std::vector<std::filesystem::path> leftoverCopies(const std::filesystem::path& destination);

// One save, in the steps examine, open, write, sync and rename, each of which can be
// driven on its own. A step that fails, or a save that ends before the rename, removes
// the temporary file.
class FileReplacement {
public:
    using TagSource = std::function<std::string()>;

    // Why a step failed, for the message the save shows.
    enum class Failure {
        None, NotAFile, ReadOnly, Unexamined, NoTemporary, Mode, Write, Sync, Changed, Rename, Copy, InPlace };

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
    // When the file has other hard links, or the new file cannot be given its owner and
    // group, the save goes in place instead: the temporary file takes a whole copy of
    // the old content, is synced and renamed to NAME.<tag>.old beside it.
    bool open();
    bool write(std::string_view bytes);
    // Gives the temporary file the replaced file's permissions (a new file: the usual ones
    // under the umask), puts its content on disk and closes it. In place: nothing more.
    bool sync();
    // Whether the file replaced is still the one examine() saw.
    bool unchanged() const;
    // Renames the temporary file over the file replaced (a new file: only if no file has
    // taken the name meanwhile, else Failure::Changed) and syncs the folder. In place:
    // writes the new content into the file, syncs it, then removes the copy.
    bool rename();
    // After open(): the save writes into the file itself.
    bool inPlace() const { return inPlace_; }
    // The copy of the old content while a save in place needs it.
    const std::filesystem::path& copy() const { return copy_; }
    // The copy a save in place that failed as it wrote the file left for the user.
    const std::filesystem::path& keptCopy() const { return keptCopy_; }
    // The system's reason (errno) for the step that failed; 0 when it gave none.
    int error() const { return error_; }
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
    bool createTemporary(mode_t mode);
    bool keepOldCopy();
    bool writeInPlace();
    void refreshWritten();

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
    int error_ = 0;
    int liveFd_ = -1;  // holds a lock on the temporary file, the sign of a live save
    bool inPlace_ = false;
    std::string inPlaceBytes_;
    std::filesystem::path copy_;
    std::filesystem::path keptCopy_;
};

}  // namespace screenkit
