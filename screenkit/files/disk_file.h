// What the data file dialogs need from the file system besides writing: which version
// of a file is on disk, where a name that is a symbolic link really leads, and reading a
// file no larger than its format can hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct stat;

namespace screenkit {

// Tells one version of a file from another: a save by anyone gives the name a new file
// (another inode) or at least a new size, modification time or change time. The change
// time is the one nobody can set back (touch can the modification time), and a save in
// place, a new link or a new owner moves it too.
struct DiskFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;
    friend bool operator==(const DiskFileIdentity&, const DiskFileIdentity&) = default;
};

// The identity of a file as stat() describes it.
DiskFileIdentity identityFrom(const struct stat& info);
// The identity of the open file `fd`; nothing when it cannot be asked.
std::optional<DiskFileIdentity> identityOfOpenFile(int fd);

// The data file a program loaded or saved last, as it was then.
struct KnownDataFile {
    std::filesystem::path file;  // where the name's links led, as sameDataFile compares it
    DiskFileIdentity identity;
    std::filesystem::path name;  // the name it was loaded or saved under, links not followed
};

// The file a name leads to: the name itself or, when it is a symbolic link, the file at
// the end of its links (which need not exist yet). Nothing when the links loop, or when
// one of them is another user's in a folder that is sticky and writable by others (as
// /tmp), unless that user owns the folder: the kernel's rule for such links.
std::optional<std::filesystem::path> followLinks(const std::filesystem::path& file);
// The folder a file is in: the path's parent, or "." for a bare name.
std::filesystem::path folderOf(const std::filesystem::path& file);
// The absolute, normalised form under which a data file is remembered.
std::filesystem::path sameDataFile(const std::filesystem::path& file);

// A regular file open for reading, with the identity it had when opened.
class FileForReading {
public:
    // Opens only a regular file: a folder, a FIFO or a device is no data file (and
    // opening a FIFO would wait for a writer).
    explicit FileForReading(const std::filesystem::path& file);
    ~FileForReading();
    FileForReading(const FileForReading&) = delete;
    FileForReading& operator=(const FileForReading&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const DiskFileIdentity& identity() const { return identity_; }
    // The whole content when it is at most `largest` bytes; nothing when the file is
    // larger (found out before anything is read) or cannot be read, or keeps changing as
    // it is read. identity() is then the version read.
    std::optional<std::string> readAll(std::size_t largest);

private:
    std::optional<std::string> readFromStart(std::size_t largest);

    int fd_ = -1;
    DiskFileIdentity identity_;
};

}  // namespace screenkit
