/*
 * Finds data files by name in any letter case, reads them whole up to a size limit, and replaces
 * their content. Both ways of replacing run through update(), which settles where the name leads,
 * tries for the lock, notes the content and identity there now, asks `change` for the new bytes,
 * and writes only after that. The identity noted at the read is compared again before the write,
 * so a save by someone else shows as a failure. updateFile lets that failure through as an
 * exception, while replaceFile turns it into false.
 */
#include "screenkit/files/data_files.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "screenkit/files/disk_file.h"
#include "screenkit/files/safe_save.h"
#include "screenkit/text/data_file_text.h"

namespace screenkit {

namespace fs = std::filesystem;

std::string upperCase(std::string_view text) {
    std::string result(text);
    // Only a to z are changed, whatever the locale, so the bytes of other characters in a file
    // name stay as they are.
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
    // The extension brings its own dot: "letter" and ".fld" give "LETTER.FLD".
    const std::string wanted = upperCase(std::string(base) + std::string(extension));
    std::vector<std::string> matches;
    std::error_code ec;
    // A folder that cannot be listed ends the loop without throwing; matches found before the
    // error still count.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == wanted) return folder / name;
        if (upperCase(name) == wanted) matches.push_back(name);
    }
    if (matches.empty()) return std::nullopt;
    // Folder order is arbitrary, so the smallest name in byte order makes the choice repeatable:
    // "Letter.fld" wins over "letter.fld", as 'L' sorts before 'l'.
    return folder / *std::min_element(matches.begin(), matches.end());
}

std::optional<fs::path> findNamedDataFile(const fs::path& named, std::string_view extension) {
    std::error_code ec;
    // An existing path is taken whatever its extension; the checks below are only for one that is
    // not there as spelled.
    if (fs::exists(named, ec)) return named;
    const std::string given = named.extension().string();
    if (!given.empty() && upperCase(given) != upperCase(extension)) return std::nullopt;
    // With ".fld" as extension, "dir/letter" and "dir/letter.FLD" both search "dir" for
    // "LETTER.FLD".
    return findDataFile(folderOf(named), (given.empty() ? named.filename() : named.stem()).string(), extension);
}

std::optional<std::string> readWholeFile(const fs::path& file, std::size_t largest) {
    FileForReading in(file);
    if (!in.isOpen()) return std::nullopt;
    return in.readAll(largest);
}

// The empty test must come first, as front() of an empty view is undefined.
bool holdsNoData(std::string_view content) { return content.empty() || content.front() == EndOfFileByte; }

namespace {

void sleepFor(int ms) { ::usleep(static_cast<useconds_t>(ms) * 1000); }

std::string changedSinceRead(const std::string& name) {
    return name + ": changed since it was read; nothing was written, try again";
}

// Why the rename could not happen, in words that name the file or its folder.
std::string failureText(const std::string& name, const FileReplacement& replacement) {
    using Failure = FileReplacement::Failure;
    // An error of 0 means there is no system reason to give, so the brackets are left out as well.
    const std::string reason = replacement.error() != 0 ? std::string(" (") + std::strerror(replacement.error()) + ")" : "";
    switch (replacement.failure()) {
        case Failure::Changed: return changedSinceRead(name);
        case Failure::ReadOnly: return name + ": read-only; it was not replaced";
        case Failure::NotAFile: return name + ": not a regular file; it was not replaced";
        case Failure::NoTemporary:
        case Failure::Copy:
            return name + ": cannot be written: its folder " + replacement.folder().string() +
                   " cannot take a new file" + reason;
        case Failure::InPlace:
            return name + ": cannot be written in place" + reason + "; its old content is kept in " +
                   replacement.keptCopy().string();
        default: return name + ": cannot be written" + reason;
    }
}

// One read-change-replace; with no `largest` the content is not read, only the
// version of the file that `change` replaces is noted.
void update(const fs::path& file, std::optional<std::size_t> largest,
            const std::function<std::string(const std::optional<std::string>& current)>& change) {
    // Messages use the name the caller gave, not the file its links lead to.
    const std::string name = file.string();
    FileReplacement replacement(file);
    if (!replacement.resolved())
        throw FileUpdateFailure(name + ": not a name that can be written (its links loop, or lead where a save "
                                       "may not follow)");
    // Held from before the read through the rename, so that no save that takes it can
    // come between. A lock that cannot be had (another save, or someone holding it
    // hostage) is waited for a moment only: then the file is checked once more just
    // before the rename instead.
    SaveLock lock;
    (void)lock.take(replacement.destination(), sleepFor, SaveLockPatienceMs);
    removeStaleTemporaries(replacement.destination());
    std::optional<std::string> current;
    std::optional<DiskFileIdentity> read;
    std::error_code ec;
    // Anything already at the destination must be readable: handing `change` an empty optional for
    // it would make an unreadable file look like a new one.
    if (largest && fs::exists(fs::symlink_status(replacement.destination(), ec))) {
        FileForReading in(replacement.destination());
        if (in.isOpen()) current = in.readAll(*largest);
        if (!current) {
            // A negative size is raised to 0 first, since as an unsigned number it would pass for
            // a huge file.
            if (in.isOpen() && static_cast<std::uint64_t>(std::max<std::int64_t>(in.identity().size, 0)) > *largest)
                throw FileUpdateFailure(name + ": larger than such a file can be");
            throw FileUpdateFailure(name + ": cannot be read");
        }
        // Taken after readAll, which refreshes the identity on each attempt: this is the version
        // whose content `change` gets, not the one first opened.
        read = in.identity();
    }
    // Called before open(), so a `change` that throws leaves with nothing written by this update.
    const std::string bytes = change(current);
    if (!replacement.examine()) throw FileUpdateFailure(failureText(name, replacement));
    // An empty `read` stands for no file at the start, so one that has appeared since counts as a
    // change too. Without `largest` nothing was read and there is nothing to compare.
    if (largest && replacement.replaced() != read) throw FileUpdateFailure(changedSinceRead(name));
    // The first step to fail stops the chain, and failureText words its reason. The sync comes
    // before the rename so that the name does not pass to content that is not yet on disk.
    if (!replacement.open() || !replacement.write(bytes) || !replacement.sync())
        throw FileUpdateFailure(failureText(name, replacement));
    if (!replacement.unchanged()) throw FileUpdateFailure(changedSinceRead(name));
    if (!replacement.rename()) throw FileUpdateFailure(failureText(name, replacement));
}

}  // namespace

bool replaceFile(const fs::path& file, std::string_view bytes) {
    try {
        // The argument is ignored: without a size limit it is empty even when the file exists.
        // Exceptions other than FileUpdateFailure, such as a failed allocation, still reach the
        // caller.
        update(file, std::nullopt, [&bytes](const std::optional<std::string>&) { return std::string(bytes); });
        return true;
    } catch (const FileUpdateFailure&) {
        return false;
    }
}

void updateFile(const fs::path& file, std::size_t largest,
                const std::function<std::string(const std::optional<std::string>& current)>& change) {
    update(file, largest, change);
}

}  // namespace screenkit
