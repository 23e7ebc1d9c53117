#include "screenkit/files/safe_save.h"

#include "screenkit/files/descriptor_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

namespace screenkit {

namespace fs = std::filesystem;

namespace {

constexpr int TemporaryNamesTried = 100;
constexpr std::string_view TagCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t TagLength = 8;
constexpr std::string_view TemporaryEnd = ".tmp";

constexpr std::string_view CopyEnd = ".old";

// A name in the folder of `file`, as `file` names its folder (a bare name: a bare name).
fs::path beside(const fs::path& file, const std::string& name) {
    return file.has_parent_path() ? file.parent_path() / name : fs::path(name);
}

// Makes the rename itself durable; a failure here leaves a complete file either way.
void syncFolder(const fs::path& folder, const FileCalls& calls) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)calls.fsync(fd);
    ::close(fd);
}

// NAME.<eight letters or digits><end>, as FileReplacement names its temporary files
// (".tmp") and its copies of the old content (".old").
bool isTaggedNameOf(std::string_view entry, std::string_view name, std::string_view end) {
    if (entry.size() != name.size() + 1 + TagLength + end.size()) return false;
    if (entry.substr(0, name.size()) != name || entry[name.size()] != '.') return false;
    if (entry.substr(entry.size() - end.size()) != end) return false;
    const std::string_view tag = entry.substr(name.size() + 1, TagLength);
    return std::all_of(tag.begin(), tag.end(), [](char c) { return TagCharacters.find(c) != std::string_view::npos; });
}

// The whole file under an open-file-description lock of `type` (F_WRLCK, F_RDLCK).
struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

// This user's regular files of one name only, in `listing`'s folder: whatever else
// wears a save's name is someone's planted entry and stays as it is.
bool isOwnPlainFile(DIR* listing, const char* name) {
    struct stat info {};
    if (::fstatat(::dirfd(listing), name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    return S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == ::geteuid();
}

// Whether a live save holds its temporary file `name`: it keeps a read lock on it, which
// a write lock would conflict with.
bool heldByALiveSave(DIR* listing, const char* name) {
    const int fd = ::openat(::dirfd(listing), name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;  // not to be judged: left alone
    struct flock probe = wholeFile(F_WRLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// Whether this user may write the file: as root, when anyone may.
bool writable(const fs::path& file, const struct stat& info) {
    if (::geteuid() == 0) return (info.st_mode & 0222) != 0;
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(077);  // only read: put straight back
    ::umask(mask);
    return mask;
}

}  // namespace

std::string randomTemporaryTag() {
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, TagCharacters.size() - 1);
    std::string tag;
    for (std::size_t i = 0; i < TagLength; ++i) tag += TagCharacters[pick(source)];
    return tag;
}

SaveLock::~SaveLock() { release(); }

void SaveLock::release() {
    if (fd_ >= 0) ::close(fd_);  // closing the file's descriptor releases its lock
    fd_ = -1;
}

SaveLock::Outcome SaveLock::take(const fs::path& file, const std::function<void(int)>& waitStep, int patienceMs) {
    constexpr int StepMs = 25;
    if (fd_ >= 0) return Outcome::Held;
    for (int waited = 0;;) {
        // Opened for writing, as a write lock needs: whoever may not write the file cannot
        // take its lock. No link is followed: the caller has followed them already.
        const int fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return errno == ENOENT ? Outcome::Absent : Outcome::Unavailable;
        struct stat locked {};
        if (::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode)) {
            ::close(fd);
            return Outcome::Unavailable;
        }
        struct flock lock = wholeFile(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
            // Another save may have renamed its file over the name while this one waited:
            // its lock is on the file that went. The name's file now is the one to lock.
            struct stat now {};
            if (::lstat(file.c_str(), &now) == 0 && now.st_dev == locked.st_dev && now.st_ino == locked.st_ino) {
                fd_ = fd;
                return Outcome::Held;
            }
            ::close(fd);
            if (waited >= patienceMs) return Outcome::Busy;
            waited += StepMs;
            continue;
        }
        const int why = errno;
        ::close(fd);
        if (why == EINTR) continue;
        if (why != EAGAIN && why != EACCES) return Outcome::Unavailable;
        if (waited >= patienceMs) return Outcome::Busy;
        waitStep(StepMs);
        waited += StepMs;
    }
}

void removeStaleTemporaries(const fs::path& destination) {
    const fs::path folder = folderOf(destination);
    const std::string name = destination.filename().string();
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTaggedNameOf(entry->d_name, name, TemporaryEnd)) continue;
        if (!isOwnPlainFile(listing, entry->d_name) || heldByALiveSave(listing, entry->d_name)) continue;
        ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

std::vector<fs::path> leftoverCopies(const fs::path& destination) {
    const fs::path folder = folderOf(destination);
    const std::string name = destination.filename().string();
    std::vector<fs::path> copies;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return copies;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTaggedNameOf(entry->d_name, name, CopyEnd)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            copies.push_back(beside(destination, entry->d_name));
    }
    ::closedir(listing);
    std::sort(copies.begin(), copies.end());
    return copies;
}

FileReplacement::FileReplacement(const fs::path& file, TagSource tags, const FileCalls& calls)
    : tags_(std::move(tags)), calls_(&calls), file_(calls) {
    if (const auto end = followLinks(file)) {
        destination_ = *end;
        resolved_ = true;
    }
}

FileReplacement::~FileReplacement() { discard(); }

fs::path FileReplacement::folder() const { return folderOf(destination_); }

bool FileReplacement::fail(Failure why) {
    error_ = errno;
    failure_ = why;
    discard();
    return false;
}

bool FileReplacement::examine() {
    if (!resolved_) return fail(Failure::NotAFile);
    examined_ = true;
    examinedFine_ = false;
    replacing_ = false;
    replacedIdentity_.reset();
    if (::lstat(destination_.c_str(), &old_) != 0) {
        // Only a file that is not there is a new file: anything else unknown about it
        // would give the new one permissions and an owner nobody chose.
        if (errno != ENOENT) return fail(Failure::Unexamined);
        examinedFine_ = true;
        return true;
    }
    replacing_ = true;
    replacedIdentity_ = identityFrom(old_);
    if (!S_ISREG(old_.st_mode)) return fail(Failure::NotAFile);
    if (!writable(destination_, old_)) return fail(Failure::ReadOnly);
    examinedFine_ = true;
    return true;
}

bool FileReplacement::createTemporary(mode_t mode) {
    for (int attempt = 0; attempt < TemporaryNamesTried; ++attempt) {
        // The folder's entries are not ours to judge: a name taken by anything, a stale
        // temporary file, a folder or a planted link, is passed over.
        temporary_ = beside(destination_, destination_.filename().string() + "." + tags_() + TemporaryEnd.data());
        const NewFile::Created created = file_.create(temporary_.c_str(), mode);
        if (created == NewFile::Created::NameTaken) continue;
        if (created == NewFile::Created::Failed) return fail(Failure::NoTemporary);
        created_ = true;
        // The sign of a live save, which the sweep of stale temporaries leaves alone.
        liveFd_ = ::open(temporary_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        struct flock lock = wholeFile(F_RDLCK);
        if (liveFd_ >= 0) (void)::fcntl(liveFd_, F_OFD_SETLK, &lock);
        return true;
    }
    errno = EEXIST;
    return fail(Failure::NoTemporary);
}

bool FileReplacement::open() {
    if (!resolved_ || created_ || synced_) return fail(Failure::NotAFile);
    if (!examined_) examine();
    if (!examinedFine_) return false;
    // A rename would give the other names of the file the old content still.
    inPlace_ = replacing_ && old_.st_nlink > 1;
    if (inPlace_) return keepOldCopy();
    // Nobody may read the temporary file who could not read the old one: at first it
    // has at most its owner's permissions; the old ones come once it is written.
    const mode_t mode = replacing_ ? (old_.st_mode & 0600) : 0600;
    if (!createTemporary(mode)) return false;
    if (replacing_) {
        struct stat made {};
        const bool sameOwners =
            ::fstat(file_.fd(), &made) == 0 && made.st_uid == old_.st_uid && made.st_gid == old_.st_gid;
        if (!sameOwners && !file_.setOwner(old_.st_uid, old_.st_gid)) {
            // A group's file saved by a member, a file of a group not this user's: a new
            // file cannot have them, the file itself keeps them.
            discard();
            inPlace_ = true;
            return keepOldCopy();
        }
    }
    return true;
}

bool FileReplacement::keepOldCopy() {
    // The old content, whole: read through a descriptor of the file replaced itself.
    FileForReading old(destination_);
    if (!old.isOpen()) return fail(Failure::Copy);
    if (old.identity().inode != replacedIdentity_->inode) return fail(Failure::Changed);
    const std::optional<std::string> bytes = old.readAll(static_cast<std::size_t>(old.identity().size) + (1 << 20));
    if (!bytes) return fail(Failure::Copy);
    if (!createTemporary(0600)) return false;
    if (!file_.write(*bytes)) return fail(Failure::Copy);
    if (!file_.sync()) return fail(Failure::Copy);
    // Only a whole copy gets the copy's name; a save cut short before has left a
    // temporary file, which goes as a stale one.
    const std::string tag = temporary_.filename().string().substr(destination_.filename().string().size() + 1, TagLength);
    copy_ = beside(destination_, destination_.filename().string() + "." + tag + CopyEnd.data());
    if (calls_->renameNoReplace(temporary_.c_str(), copy_.c_str()) != 0) {
        copy_.clear();
        return fail(Failure::Copy);
    }
    file_.keep();
    created_ = false;
    if (liveFd_ >= 0) ::close(liveFd_);
    liveFd_ = -1;
    syncFolder(folderOf(destination_), *calls_);
    return true;
}

// A step that fails removes the temporary file at once: the error message that follows
// may wait a long time for its key.
bool FileReplacement::write(std::string_view bytes) {
    if (inPlace_ && !copy_.empty() && !synced_) {
        inPlaceBytes_.append(bytes);
        return true;
    }
    if (created_ && !synced_ && file_.write(bytes)) return true;
    return fail(Failure::Write);
}

bool FileReplacement::sync() {
    if (inPlace_ && !copy_.empty() && !synced_) {
        synced_ = true;  // the copy is on disk already; the file is written at rename()
        return true;
    }
    if (!created_ || synced_) return fail(Failure::Sync);
    // A new file gets what any new file of this user would have, once nobody can read a
    // half-written one any more.
    const mode_t mode = replacing_ ? (old_.st_mode & 07777) : (0666 & ~currentUmask());
    if (!file_.setMode(mode)) return fail(Failure::Mode);
    written_ = identityOfOpenFile(file_.fd());
    if (!file_.sync() || !written_) return fail(Failure::Sync);
    synced_ = true;
    return true;
}

bool FileReplacement::unchanged() const {
    struct stat now {};
    if (::lstat(destination_.c_str(), &now) != 0) return errno == ENOENT && !replacedIdentity_;
    return replacedIdentity_ && identityFrom(now) == *replacedIdentity_ &&
           static_cast<unsigned long>(now.st_nlink) == links();
}

bool FileReplacement::rename() {
    if (!synced_) return fail(Failure::Rename);
    if (inPlace_) return writeInPlace();
    // A new file takes the name only if nobody has taken it since the look at it.
    const int renamed = replacing_ ? calls_->rename(temporary_.c_str(), destination_.c_str())
                                   : calls_->renameNoReplace(temporary_.c_str(), destination_.c_str());
    if (renamed != 0) return fail(errno == EEXIST ? Failure::Changed : Failure::Rename);
    file_.keep();
    created_ = false;
    synced_ = false;
    if (liveFd_ >= 0) ::close(liveFd_);
    liveFd_ = -1;
    syncFolder(folderOf(destination_), *calls_);
    refreshWritten();
    return true;
}

// A rename (or a new link) moves the file's change time: the version this save leaves
// is the one the name holds now, when it is still the file written.
void FileReplacement::refreshWritten() {
    struct stat now {};
    if (!written_ || ::lstat(destination_.c_str(), &now) != 0) return;
    const DiskFileIdentity seen = identityFrom(now);
    if (seen.device == written_->device && seen.inode == written_->inode) written_ = seen;
}

bool FileReplacement::writeInPlace() {
    const int fd = ::open(destination_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(Failure::InPlace);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_dev != old_.st_dev || info.st_ino != old_.st_ino) {
        ::close(fd);
        return fail(Failure::Changed);
    }
    // The new content over the old, then cut to its length: until it is synced, the
    // copy beside holds the whole old file.
    const bool written = writeWhole(fd, inPlaceBytes_, WritePolicy::blocking()).whole() &&
                         calls_->ftruncate(fd, static_cast<off_t>(inPlaceBytes_.size())) == 0 &&
                         calls_->fsync(fd) == 0;
    const std::optional<DiskFileIdentity> now = identityOfOpenFile(fd);
    const bool closed = calls_->close(fd) == 0;
    if (!written || !closed) {
        // The copy stays: the file may be torn, and the copy is its whole old content.
        const int why = errno;
        keptCopy_ = copy_;
        copy_.clear();
        errno = why;
        return fail(Failure::InPlace);
    }
    written_ = now;
    ::unlink(copy_.c_str());
    copy_.clear();
    syncFolder(folderOf(destination_), *calls_);
    synced_ = false;
    return true;
}

bool FileReplacement::commit(std::string_view bytes) { return write(bytes) && sync() && rename(); }

void FileReplacement::discard() {
    file_.discard();
    if (liveFd_ >= 0) ::close(liveFd_);
    liveFd_ = -1;
    created_ = false;
    synced_ = false;
    // A save in place given up before it wrote the file: the file is whole and old, the
    // copy not needed.
    if (!copy_.empty()) ::unlink(copy_.c_str());
    copy_.clear();
    inPlaceBytes_.clear();
}

}  // namespace screenkit
