// A file that did not exist before, created, written whole and put on disk: the safe
// save's temporary file and the rescue copy are both made this way. Everything here uses
// only open, the one write loop, fsync, fchmod, fchown, close and unlink, all safe inside
// a signal handler, so that a crash can still write its rescue copy with it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace screenkit {

// The system calls a new file is made with; tests put failing ones in their place.
struct FileCalls {
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*rename)(const char* from, const char* to);
    // rename, failing with EEXIST when `to` has been taken (by anything, a link too).
    int (*renameNoReplace)(const char* from, const char* to);
    int (*ftruncate)(int fd, off_t length);
};
const FileCalls& systemFileCalls();

class NewFile {
public:
    enum class Created { Yes, NameTaken, Failed };

    explicit NewFile(const FileCalls& calls = systemFileCalls()) : calls_(&calls) {}
    ~NewFile() { discard(); }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Creates `path` with `mode` (before the umask), exclusively and without following a
    // link: only a name that nothing has is taken. `path` must outlive this file.
    Created create(const char* path, mode_t mode);
    // All of the bytes, or false (a full disk, a file size limit).
    bool write(const char* data, std::size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    bool setOwner(uid_t owner, gid_t group);
    bool setMode(mode_t mode);
    // Puts the content on disk and closes the file; the file stays.
    bool sync();
    // The file is finished with elsewhere (renamed): discard() no longer removes it.
    void keep() { path_ = nullptr; }
    // Closes and removes the file, unless it was kept.
    void discard();

    int fd() const { return fd_; }

private:
    const FileCalls* calls_;
    const char* path_ = nullptr;
    int fd_ = -1;
};

// Creates, writes whole and syncs `path` with `mode`; a file not written whole is
// removed again.
NewFile::Created writeNewFile(const char* path, std::string_view bytes, mode_t mode);

}  // namespace screenkit
