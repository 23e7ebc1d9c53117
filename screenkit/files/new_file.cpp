#include "screenkit/files/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdio.h>

#include "screenkit/files/descriptor_write.h"

namespace screenkit {

namespace {

int systemFsync(int fd) { return ::fsync(fd); }
int systemClose(int fd) { return ::close(fd); }
int systemFchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int systemFchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int systemRename(const char* from, const char* to) { return ::rename(from, to); }
int systemFtruncate(int fd, off_t length) { return ::ftruncate(fd, length); }

int systemRenameNoReplace(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without it: a second name fails on a name taken just the same.
    if (::link(from, to) == 0) {
        ::unlink(from);
        return 0;
    }
    if (errno == EEXIST) return -1;
    struct stat taken {};
    if (::lstat(to, &taken) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

constexpr FileCalls SystemCalls{systemFsync,  systemClose,           systemFchmod,    systemFchown,
                                systemRename, systemRenameNoReplace, systemFtruncate};

}  // namespace

const FileCalls& systemFileCalls() { return SystemCalls; }

NewFile::Created NewFile::create(const char* path, mode_t mode) {
    discard();
    for (;;) {
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            fd_ = fd;
            path_ = path;
            return Created::Yes;
        }
        if (errno == EINTR) continue;
        // A link, even a dangling one, takes the name as much as a file does.
        return errno == EEXIST || errno == ELOOP ? Created::NameTaken : Created::Failed;
    }
}

bool NewFile::write(const char* data, std::size_t size) {
    // A full disk, or EFBIG under a file size limit, ends it.
    return fd_ >= 0 && writeWhole(fd_, std::string_view(data, size), WritePolicy::blocking()).whole();
}

bool NewFile::setOwner(uid_t owner, gid_t group) { return fd_ >= 0 && calls_->fchown(fd_, owner, group) == 0; }

bool NewFile::setMode(mode_t mode) { return fd_ >= 0 && calls_->fchmod(fd_, mode) == 0; }

bool NewFile::sync() {
    if (fd_ < 0) return false;
    const bool synced = calls_->fsync(fd_) == 0;
    const int fd = fd_;
    fd_ = -1;
    // A failed close can be the write-back failing (NFS): the file is not to be trusted.
    return calls_->close(fd) == 0 && synced;
}

void NewFile::discard() {
    if (fd_ >= 0) calls_->close(fd_);
    fd_ = -1;
    if (path_ != nullptr) ::unlink(path_);
    path_ = nullptr;
}

NewFile::Created writeNewFile(const char* path, std::string_view bytes, mode_t mode) {
    NewFile file;
    const NewFile::Created created = file.create(path, mode);
    if (created != NewFile::Created::Yes) return created;
    if (!file.write(bytes) || !file.sync()) return NewFile::Created::Failed;  // removed as it goes
    file.keep();
    return NewFile::Created::Yes;
}

}  // namespace screenkit
