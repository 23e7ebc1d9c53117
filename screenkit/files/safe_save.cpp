#include "screenkit/files/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace screenkit {

namespace fs = std::filesystem;

namespace {

constexpr int TemporaryNamesTried = 100;
constexpr std::string_view TagCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t TagLength = 8;

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;  // a full disk, or EFBIG under a file size limit
        }
        if (written == 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Makes the rename itself durable; a failure here leaves a complete file either way.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string randomTemporaryTag() {
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, TagCharacters.size() - 1);
    std::string tag;
    for (std::size_t i = 0; i < TagLength; ++i) tag += TagCharacters[pick(source)];
    return tag;
}

FileReplacement::FileReplacement(const fs::path& file, TagSource tags) : tags_(std::move(tags)) {
    if (const auto end = followLinks(file)) {
        destination_ = *end;
        resolved_ = true;
    }
}

FileReplacement::~FileReplacement() { discard(); }

bool FileReplacement::open() {
    if (!resolved_ || fd_ >= 0 || created_) return false;
    struct stat old {};
    const bool replacing = ::lstat(destination_.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return false;
    for (int attempt = 0; attempt < TemporaryNamesTried; ++attempt) {
        // The folder's entries are not ours to judge: a name taken by anything, a stale
        // temporary file, a folder or a planted link, is passed over.
        const fs::path candidate = folderOf(destination_) / (destination_.filename().string() + "." + tags_() + ".tmp");
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR) continue;
            return false;
        }
        fd_ = fd;
        temporary_ = candidate;
        created_ = true;
        // A replaced file keeps its permissions.
        if (replacing) (void)::fchmod(fd_, old.st_mode & 07777);
        return true;
    }
    return false;
}

// A step that fails removes the temporary file at once: the error message that follows
// may wait a long time for its key.
bool FileReplacement::write(std::string_view bytes) {
    if (fd_ >= 0 && writeAll(fd_, bytes)) return true;
    discard();
    return false;
}

bool FileReplacement::sync() {
    if (fd_ >= 0 && ::fsync(fd_) == 0) {
        written_ = identityOfOpenFile(fd_);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) == 0 && written_) return true;
    }
    discard();
    return false;
}

bool FileReplacement::rename() {
    if (created_ && fd_ < 0 && written_ && ::rename(temporary_.c_str(), destination_.c_str()) == 0) {
        created_ = false;
        syncFolder(folderOf(destination_));
        return true;
    }
    discard();
    return false;
}

bool FileReplacement::commit(std::string_view bytes) { return write(bytes) && sync() && rename(); }

void FileReplacement::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (created_) ::unlink(temporary_.c_str());
    created_ = false;
}

}  // namespace screenkit
