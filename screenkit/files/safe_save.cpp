#include "screenkit/files/safe_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// Makes the rename itself durable; a failure here leaves a complete file either way.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// NAME.<eight letters or digits>.tmp, as FileReplacement names its temporary files.
bool isTemporaryOf(std::string_view entry, std::string_view name) {
    if (entry.size() != name.size() + 1 + TagLength + TemporaryEnd.size()) return false;
    if (entry.substr(0, name.size()) != name || entry[name.size()] != '.') return false;
    if (entry.substr(entry.size() - TemporaryEnd.size()) != TemporaryEnd) return false;
    const std::string_view tag = entry.substr(name.size() + 1, TagLength);
    return std::all_of(tag.begin(), tag.end(), [](char c) { return TagCharacters.find(c) != std::string_view::npos; });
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
    if (fd_ >= 0) ::close(fd_);  // closing the folder's descriptor releases the lock
    fd_ = -1;
}

SaveLock::Outcome SaveLock::take(const fs::path& folder, const std::function<void(int)>& waitStep, int patienceMs) {
    constexpr int StepMs = 25;
    if (fd_ >= 0) return Outcome::Held;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Outcome::Unavailable;
    for (int waited = 0;; waited += StepMs) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return Outcome::Held;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || waited >= patienceMs) {
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            return busy ? Outcome::Busy : Outcome::Unavailable;
        }
        waitStep(StepMs);
    }
}

void removeStaleTemporaries(const fs::path& destination) {
    const fs::path folder = folderOf(destination);
    const std::string name = destination.filename().string();
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryOf(entry->d_name, name)) continue;
        // Only what a save of this user's left: a link, a folder or a file with other
        // names is someone's planted entry and stays as it is.
        struct stat info {};
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_nlink != 1 || info.st_uid != ::geteuid()) continue;
        ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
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

bool FileReplacement::open() {
    if (!resolved_ || created_ || synced_) return fail(Failure::NotAFile);
    if (!examined_) examine();
    if (!examinedFine_) return false;
    // Nobody may read the temporary file who could not read the old one: at first it
    // has at most its owner's permissions; the old ones come once it is written.
    const mode_t mode = replacing_ ? (old_.st_mode & 0600) : 0600;
    for (int attempt = 0; attempt < TemporaryNamesTried; ++attempt) {
        // The folder's entries are not ours to judge: a name taken by anything, a stale
        // temporary file, a folder or a planted link, is passed over.
        temporary_ = folderOf(destination_) / (destination_.filename().string() + "." + tags_() + TemporaryEnd.data());
        const NewFile::Created created = file_.create(temporary_.c_str(), mode);
        if (created == NewFile::Created::NameTaken) continue;
        if (created == NewFile::Created::Failed) return fail(Failure::NoTemporary);
        created_ = true;
        if (replacing_) {
            struct stat made {};
            const bool sameOwners = ::fstat(file_.fd(), &made) == 0 && made.st_uid == old_.st_uid &&
                                    made.st_gid == old_.st_gid;
            if (!sameOwners && !file_.setOwner(old_.st_uid, old_.st_gid)) return fail(Failure::Owner);
        }
        return true;
    }
    return fail(Failure::NoTemporary);
}

// A step that fails removes the temporary file at once: the error message that follows
// may wait a long time for its key.
bool FileReplacement::write(std::string_view bytes) {
    if (created_ && !synced_ && file_.write(bytes)) return true;
    return fail(Failure::Write);
}

bool FileReplacement::sync() {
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
    if (calls_->rename(temporary_.c_str(), destination_.c_str()) != 0) return fail(Failure::Rename);
    file_.keep();
    created_ = false;
    synced_ = false;
    syncFolder(folderOf(destination_));
    return true;
}

bool FileReplacement::commit(std::string_view bytes) { return write(bytes) && sync() && rename(); }

void FileReplacement::discard() {
    file_.discard();
    created_ = false;
    synced_ = false;
}

}  // namespace screenkit
