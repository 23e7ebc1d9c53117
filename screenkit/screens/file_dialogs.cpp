#include "screenkit/screens/file_dialogs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <utility>
#include <vector>

#include "screenkit/text/data_file_text.h"
#include "screenkit/files/disk_file.h"
#include "screenkit/screens/prompts.h"
#include "screenkit/files/safe_save.h"

namespace screenkit {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view LoadTitle = "                             LOAD DATA FROM DISK";
constexpr std::string_view SaveTitle = "                              SAVE DATA TO DISK";
constexpr std::string_view ListingLabel = "Current Directory:   ";
constexpr std::string_view LoadPrompt = "     Type the name of data file to retrive from disk or <ENTER> ";
constexpr std::string_view LoadProgress = "                        Loading Data File from Disk                    ";
constexpr std::string_view SaveQuestion = "Save under current filename: ";
constexpr std::string_view SaveQuestionSecondLine = "                           Y)es or <ENTER> ";
constexpr std::string_view RefusalAnswer = ":  No";
constexpr std::string_view SaveProgress = "                     Saving Data File to Disk ";
constexpr std::string_view ChangedOnDiskQuestion =
    "  File changed on disk since loaded or saved. Replace it Y)es or <ENTER> ";
constexpr std::string_view FileReadOnly = "  The file is read-only: it was not replaced. ";
constexpr std::string_view OwnersNotKept = "  The file's owner or permissions cannot be kept: it was not replaced. ";
constexpr std::string_view InPlaceFailed = "  Writing the file failed: its old content is kept beside it. ";
constexpr std::string_view LeftoverCopy = "  A save cut short left the old file's copy ";
constexpr int LeftoverCopyPauseMs = 2000;
constexpr std::size_t LongestReason = 78;
constexpr std::string_view NothingLoaded = " The data file is empty: nothing was loaded. ";
constexpr int NothingLoadedColumn = 18;
constexpr int NothingLoadedPauseMs = 2000;

std::string headingLine(const DataFileKind& kind) {
    return " Enter File Name with no extension (" + kind.extension + ").";
}

std::string requestIndent(const ProgramState& state) {
    return std::string(static_cast<std::size_t>(state.dialect.fileNameRequestIndent), ' ');
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) { return upperCase(a) == upperCase(b); }

// The point and what follows it; empty when the name has no point after its first character.
std::string_view extensionOf(std::string_view name) {
    const std::size_t point = name.rfind('.');
    if (point == std::string_view::npos || point == 0) return {};
    return name.substr(point);
}

std::string padded(std::string_view text, std::size_t width) {
    std::string result(text);
    if (result.size() < width) result.append(width - result.size(), ' ');
    return result;
}

// The free space an ordinary user may still fill, in bytes.
unsigned long long freeBytes(const fs::path& folder) {
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0) return 0;
    return static_cast<unsigned long long>(info.f_bavail) * static_cast<unsigned long long>(info.f_frsize);
}

}  // namespace

void listDataFiles(ProgramState& state, const DataFileKind& kind) {
    Console& console = state.console;
    std::error_code ec;
    const fs::path folder = fs::current_path(ec);
    console.printLine(folder.string());

    // Only names the dialogs accept are offered: anything else could not be loaded.
    struct Entry {
        std::string base;
        std::string extension;
        bool directory;
    };
    std::vector<Entry> entries;
    for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string_view extension = extensionOf(name);
        if (!sameNameIgnoringCase(extension, kind.extension)) continue;
        const std::string_view base = std::string_view(name).substr(0, name.size() - extension.size());
        if (!isValidBaseName(base)) continue;
        std::error_code typeError;
        entries.push_back({std::string(base), std::string(extension), it->is_directory(typeError)});
    }
    if (entries.empty()) {
        raiseError(state, ErrorFileNotFound);
        return;
    }
    for (const Entry& entry : entries) {
        console.print(padded(entry.base, 8) + padded(entry.extension, 4) + (entry.directory ? "<DIR> " : "      "));
        if (console.cursorColumn() - 1 + 18 >= 80) console.newLine();
    }
    console.newLine();
    console.printLine(" " + std::to_string(freeBytes(folder.empty() ? fs::path(".") : folder)) + " Bytes free");
}

namespace {
void drawDialogHeading(Console& console, std::string_view title, const DataFileKind& kind) {
    console.clearScreen();
    console.printLine();
    console.printLine(title);
    console.locate(4, 20);
    console.printLine(headingLine(kind));
}

// Shown for a moment on the prompt row before the menu comes back.
void showNothingLoaded(ProgramState& state) {
    showPrompt(state, NothingLoadedColumn, NothingLoaded);
    state.console.pause(NothingLoadedPauseMs);
}

void rememberDataFile(ProgramState& state, const fs::path& file, const DiskFileIdentity& identity) {
    const std::optional<fs::path> end = followLinks(file);
    state.knownDataFile = KnownDataFile{sameDataFile(end.value_or(file)), identity, sameDataFile(file)};
}

// A question of one row under what the dialog showed; true for yes.
bool askYes(Console& console, std::string_view question) {
    console.printLine();
    console.print(question);
    if (upperCase(console.waitKey()) == "Y") return true;
    console.printLine(RefusalAnswer);
    return false;
}

// Another program (or another copy of this one) may have saved the file since this one
// loaded or saved it, or made the name a link to another file: before the name loaded or
// saved last (or another name for the same file) is replaced, the file it leads to now,
// followed as the save follows it, must be the very version known. Otherwise the user
// decides. True to go on saving.
bool mayReplace(ProgramState& state, const fs::path& target, const FileReplacement& replacement) {
    if (!state.knownDataFile) return true;
    const bool sameName = state.knownDataFile->name == sameDataFile(target);
    const bool sameFile = state.knownDataFile->file == sameDataFile(replacement.destination());
    if (!sameName && !sameFile) return true;
    if (sameFile && replacement.replaced() && *replacement.replaced() == state.knownDataFile->identity) return true;
    return askYes(state.console, ChangedOnDiskQuestion);
}

// Why a save did not happen, on a row of its own before the invalid-name message (which
// every failed save ends with), when there is more to say than that. No lock is held by
// then: the message may wait a long time for its key.
void refuseSave(ProgramState& state, std::string_view reason) {
    state.saveFailedSinceGoodSave = true;
    if (!reason.empty()) {
        state.console.printLine();
        state.console.print(reason);
    }
    raiseError(state, ErrorBadFileName);
}

// A folder that cannot take a new file, named with the system's reason; a long path
// loses its beginning so that the row holds it.
std::string folderRefusal(const fs::path& folder, int error) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder, ec).lexically_normal();
    std::string shown = (ec ? folder : absolute).string();
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    const std::string reason = error != 0 ? std::strerror(error) : "it cannot be written";
    const std::string before = "  The folder ";
    const std::string after = " cannot take the file: " + reason + ". ";
    if (before.size() + shown.size() + after.size() > LongestReason) {
        const std::size_t room = LongestReason > before.size() + after.size() + 3
                                     ? LongestReason - before.size() - after.size() - 3
                                     : 0;
        shown = "..." + shown.substr(shown.size() > room ? shown.size() - room : 0);
    }
    return before + shown + after;
}

std::string failureReason(const FileReplacement& replacement) {
    switch (replacement.failure()) {
        case FileReplacement::Failure::Mode: return std::string(OwnersNotKept);
        case FileReplacement::Failure::ReadOnly: return std::string(FileReadOnly);
        case FileReplacement::Failure::NoTemporary:
        case FileReplacement::Failure::Copy: return folderRefusal(replacement.folder(), replacement.error());
        case FileReplacement::Failure::InPlace: return std::string(InPlaceFailed);
        default: return {};
    }
}

// A copy of the old content that a save in place cut short left beside the file: said
// for a moment, on a row of its own, and left for the user.
void sayLeftoverCopies(Console& console, const fs::path& destination) {
    for (const fs::path& copy : leftoverCopies(destination)) {
        console.printLine();
        console.print(std::string(LeftoverCopy) + copy.filename().string() + " ");
        console.pause(LeftoverCopyPauseMs);
    }
}
}  // namespace

void loadDataFileDialog(ProgramState& state, const DataFileKind& kind) {
    Console& console = state.console;
    drawDialogHeading(console, LoadTitle, kind);

    std::string name;
    {
        ErrorPlaceScope place(state, ErrorPlace::LoadListing);
        console.locate(6, 8);
        console.print(ListingLabel);
        listDataFiles(state, kind);
        console.printLine();
        console.printLine();
        name = console.inputField(LoadPrompt);
    }
    if (name.empty()) return;

    state.typedFileName = name;
    ErrorPlaceScope place(state, ErrorPlace::Load);
    std::optional<fs::path> file;
    if (isValidBaseName(name)) file = findDataFile(".", name, kind.extension);
    std::optional<FileForReading> in;
    if (file) in.emplace(*file);
    if (!in || !in->isOpen()) {
        raiseError(state, ErrorFileNotFound);
        return;
    }
    console.printLine();
    console.printLine(LoadProgress);

    // A file larger than the format holds is refused before it is read. A file that
    // cannot be read for want of memory is refused like a malformed one: the reader
    // replaces the data in memory only once the whole file is read.
    enum class Read { Whole, Empty, Refused } read = Read::Refused;
    try {
        const std::optional<std::string> content = in->readAll(kind.largestFile);
        if (content && holdsNoData(*content)) read = Read::Empty;
        else if (content && kind.read(*content)) read = Read::Whole;
    } catch (const std::bad_alloc&) {
        read = Read::Refused;
    }
    const DiskFileIdentity identity = in->identity();
    in.reset();
    if (read == Read::Empty) {
        showNothingLoaded(state);
        return;
    }
    if (read == Read::Refused) {
        raiseError(state, ErrorInputPastEnd);
        return;
    }
    state.currentFileName = upperCase(name);
    rememberDataFile(state, *file, identity);
    state.saveFailedSinceGoodSave = false;
    if (const std::optional<fs::path> end = followLinks(*file)) sayLeftoverCopies(console, *end);
}

void saveDataFileDialog(ProgramState& state, const DataFileKind& kind) {
    Console& console = state.console;
    drawDialogHeading(console, SaveTitle, kind);

    std::string name;
    {
        ErrorPlaceScope place(state, ErrorPlace::SaveListing);
        console.locate(6, 8);
        console.print(ListingLabel);
        listDataFiles(state, kind);
        bool underCurrentName = false;
        if (!state.currentFileName.empty()) {
            console.locate(15, 20);
            console.print(SaveQuestion);
            console.printLine(state.currentFileName);
            console.print(SaveQuestionSecondLine);
            if (upperCase(console.waitKey()) == "Y") {
                name = state.currentFileName;
                underCurrentName = true;
            } else {
                console.printLine(RefusalAnswer);
            }
        }
        if (!underCurrentName) {
            console.printLine();
            console.printLine(requestIndent(state) + "Type a new or existing name for data file (max. 8 letters).");
            name = console.inputField(requestIndent(state) + "With no extension and no punctuation or <ENTER> ");
        }
    }
    if (name.empty()) return;

    const std::string upperName = upperCase(name);
    ErrorPlaceScope place(state, ErrorPlace::Save);
    if (!isValidBaseName(name)) {
        raiseError(state, ErrorBadFileName);
        return;
    }
    // An existing file of the name in any letter case is the one replaced; a new file
    // gets the upper-case name.
    const fs::path target = findDataFile(".", name, kind.extension).value_or(fs::path(upperName + kind.extension));
    FileReplacement replacement(target);
    if (!replacement.resolved()) {
        refuseSave(state, {});
        return;
    }
    removeStaleTemporaries(replacement.destination());
    if (!replacement.examine()) {
        refuseSave(state, failureReason(replacement));
        return;
    }
    sayLeftoverCopies(console, replacement.destination());
    if (!mayReplace(state, target, replacement)) return;
    // The version the user has agreed to replace. The file's lock is held from the last
    // look at the file to the rename only, never while a question waits for its key: a
    // change found under it is asked about with the lock let go, and the save starts over.
    std::optional<DiskFileIdentity> agreed = replacement.replaced();
    const auto changedSinceAgreed = [&](SaveLock& lock) {
        replacement.abandon();
        lock.release();
        if (!askYes(console, ChangedOnDiskQuestion)) return false;
        replacement.examine();
        agreed = replacement.replaced();
        return true;
    };
    bool progressShown = false;
    for (;;) {
        SaveLock lock;
        // Another save holding it longer than a moment (or someone holding it hostage)
        // does not stop this one: the file is then checked once more before the rename.
        (void)lock.take(replacement.destination(), [&console](int ms) { console.pause(ms); }, SaveLockPatienceMs);
        if (!replacement.examine()) {
            lock.release();
            refuseSave(state, failureReason(replacement));
            return;
        }
        if (replacement.replaced() != agreed) {
            if (!changedSinceAgreed(lock)) return;
            continue;
        }
        if (!replacement.open()) {
            lock.release();
            if (replacement.failure() == FileReplacement::Failure::Changed) {
                if (!changedSinceAgreed(lock)) return;
                continue;
            }
            refuseSave(state, failureReason(replacement));
            return;
        }
        if (!std::exchange(progressShown, true)) {
            console.printLine();
            console.printLine();
            console.printLine(SaveProgress);
        }
        const std::string bytes = kind.write();
        if (bytes.empty() || !replacement.write(bytes) || !replacement.sync()) {
            replacement.abandon();  // not left behind while the message waits for its key
            lock.release();
            refuseSave(state, failureReason(replacement));
            return;
        }
        if (!replacement.unchanged()) {
            if (!changedSinceAgreed(lock)) return;
            continue;
        }
        if (!replacement.rename()) {
            if (replacement.failure() == FileReplacement::Failure::Changed) {
                if (!changedSinceAgreed(lock)) return;
                continue;
            }
            lock.release();
            refuseSave(state, failureReason(replacement));
            return;
        }
        break;
    }
    state.currentFileName = upperName;
    state.saveFailedSinceGoodSave = false;
    if (replacement.written()) rememberDataFile(state, target, *replacement.written());
    if (kind.saved) kind.saved();
}

}  // namespace screenkit
