#include "screenkit/files/disk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace screenkit {

namespace fs = std::filesystem;

namespace {

// As the kernel allows: more hops than this is taken for a loop.
constexpr int MostLinksFollowed = 40;

}  // namespace

DiskFileIdentity identityFrom(const struct stat& info) {
    return DiskFileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                            static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
                            static_cast<std::int64_t>(info.st_mtim.tv_nsec),
                            static_cast<std::int64_t>(info.st_ctim.tv_sec),
                            static_cast<std::int64_t>(info.st_ctim.tv_nsec)};
}

std::optional<DiskFileIdentity> identityOfOpenFile(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    return identityFrom(info);
}

namespace {

bool linkMayBeFollowed(const fs::path& link, const struct stat& linkInfo) {
    // The kernel's protected_symlinks rule, applied whatever the system's setting: in a
    // folder that is sticky and writable by others, a link is followed only when it is the
    // follower's own or the folder owner's. Anyone else's link there may have been
    // planted to turn a save or a load onto a file of the follower's.
    if (linkInfo.st_uid == ::geteuid()) return true;
    struct stat folder {};
    if (::stat(folderOf(link).c_str(), &folder) != 0) return false;
    if ((folder.st_mode & S_ISVTX) == 0 || (folder.st_mode & S_IWOTH) == 0) return true;
    return linkInfo.st_uid == folder.st_uid;
}

}  // namespace

std::optional<fs::path> followLinks(const fs::path& file) {
    fs::path at = file;
    for (int hop = 0; hop <= MostLinksFollowed; ++hop) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
        if (!linkMayBeFollowed(at, info)) return std::nullopt;
        std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
        const fs::path next(std::string(target.data(), static_cast<std::size_t>(length)));
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return std::nullopt;
}

fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

fs::path sameDataFile(const fs::path& file) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    return (ec ? file : absolute).lexically_normal();
}

FileForReading::FileForReading(const fs::path& file) {
    // Links are followed here, by the same rule as a save's, and the file at their end is
    // opened without following another. Without O_NONBLOCK the open of a FIFO would wait
    // for a writer before fstat could refuse it.
    const std::optional<fs::path> end = followLinks(file);
    if (!end) return;
    fd_ = ::open(end->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd_ < 0) return;
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    identity_ = identityFrom(info);
}

FileForReading::~FileForReading() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> FileForReading::readAll(std::size_t largest) {
    // A save in place may be writing the file meanwhile: what was read counts only when
    // the file was the same version before and after, and it is the version remembered.
    constexpr int Attempts = 5;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const std::optional<DiskFileIdentity> before = identityOfOpenFile(fd_);
        if (!before) return std::nullopt;
        identity_ = *before;
        std::optional<std::string> content = readFromStart(largest);
        if (!content) return std::nullopt;
        if (identityOfOpenFile(fd_) == before) return content;
    }
    return std::nullopt;
}

std::optional<std::string> FileForReading::readFromStart(std::size_t largest) {
    if (fd_ < 0 || identity_.size < 0 || static_cast<std::uint64_t>(identity_.size) > largest) return std::nullopt;
    // One byte of room beyond the size: a file that grew since it was opened shows itself.
    std::string content(static_cast<std::size_t>(identity_.size) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == content.size()) {
            if (done > largest) return std::nullopt;
            content.resize(std::min(largest + 1, 2 * done));
        }
        const ssize_t n = ::pread(fd_, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > largest) return std::nullopt;
    content.resize(done);
    return content;
}

}  // namespace screenkit
