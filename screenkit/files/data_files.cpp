#include "screenkit/files/data_files.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "screenkit/files/disk_file.h"
#include "screenkit/files/safe_save.h"
#include "screenkit/text/data_file_text.h"

namespace screenkit {

namespace fs = std::filesystem;

std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

bool isValidBaseName(std::string_view name) {
    if (name.empty() || name.size() > 8) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

std::optional<fs::path> findDataFile(const fs::path& folder, std::string_view base, std::string_view extension) {
    const std::string wanted = upperCase(std::string(base) + std::string(extension));
    std::vector<std::string> matches;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == wanted) return folder / name;
        if (upperCase(name) == wanted) matches.push_back(name);
    }
    if (matches.empty()) return std::nullopt;
    return folder / *std::min_element(matches.begin(), matches.end());
}

std::optional<fs::path> findNamedDataFile(const fs::path& named, std::string_view extension) {
    std::error_code ec;
    if (fs::exists(named, ec)) return named;
    const std::string given = named.extension().string();
    if (!given.empty() && upperCase(given) != upperCase(extension)) return std::nullopt;
    return findDataFile(folderOf(named), (given.empty() ? named.filename() : named.stem()).string(), extension);
}

std::optional<std::string> readWholeFile(const fs::path& file, std::size_t largest) {
    FileForReading in(file);
    if (!in.isOpen()) return std::nullopt;
    return in.readAll(largest);
}

bool holdsNoData(std::string_view content) { return content.empty() || content.front() == EndOfFileByte; }

bool replaceFile(const fs::path& file, std::string_view bytes) {
    FileReplacement replacement(file);
    if (!replacement.resolved()) return false;
    SaveLock lock;
    const auto sleep = [](int ms) { ::usleep(static_cast<useconds_t>(ms) * 1000); };
    if (lock.take(replacement.folder(), sleep, SaveLockPatienceMs) == SaveLock::Outcome::Busy) return false;
    if (lock.held()) removeStaleTemporaries(replacement.destination());
    return replacement.open() && replacement.commit(bytes);
}

void updateFile(const fs::path& file, std::size_t largest,
                const std::function<std::string(const std::optional<std::string>& current)>& change) {
    const std::string name = file.string();
    FileReplacement replacement(file);
    if (!replacement.resolved()) throw FileUpdateFailure(name + ": not a name that can be written");
    SaveLock lock;
    const auto sleep = [](int ms) { ::usleep(static_cast<useconds_t>(ms) * 1000); };
    if (lock.take(replacement.folder(), sleep, SaveLockPatienceMs) == SaveLock::Outcome::Busy)
        throw FileUpdateFailure(name + ": another save kept its folder busy");
    if (lock.held()) removeStaleTemporaries(replacement.destination());
    std::optional<std::string> current;
    std::error_code ec;
    if (fs::exists(replacement.destination(), ec)) {
        current = readWholeFile(replacement.destination(), largest);
        if (!current) throw FileUpdateFailure(name + ": cannot be read");
    }
    const std::string bytes = change(current);
    if (!replacement.open() || !replacement.commit(bytes)) throw FileUpdateFailure(name + ": cannot be written");
}

}  // namespace screenkit
