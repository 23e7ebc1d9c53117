/*
 * Writes unsaved data to a new file when a program stops, and words the message that says where it
 * went. The folders are tried in order until one takes the copy, and within a folder the numbered
 * names are tried until one is free. The report treats the first folder of its list as the current
 * one, so it should be given the same list as the write.
 */
#include "screenkit/files/rescue_file.h"

#include <cstdlib>

#include "screenkit/files/data_files.h"
#include "screenkit/files/disk_file.h"
#include "screenkit/files/new_file.h"

namespace screenkit {

// Number 0 adds no digit: with ".FLD" the names run RESCUE.FLD, RESCUE1.FLD, RESCUE2.FLD.
std::string rescueFileName(int number, std::string_view extension) {
    return "RESCUE" + (number == 0 ? std::string() : std::to_string(number)) + std::string(extension);
}

std::optional<std::filesystem::path> writeRescueFile(const std::filesystem::path& folder,
                                                     std::string_view extension, std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;  // the data have no form in the file
    for (int number = 0; number <= LastRescueNumber; ++number) {
        const std::string name = rescueFileName(number, extension);
        // findDataFile adds the extension itself, so it is cut off again here: "RESCUE1.FLD"
        // becomes "RESCUE1".
        const std::string base = name.substr(0, name.size() - extension.size());
        // "rescue.fld" is the same file to the load dialog: its name is taken too.
        if (findDataFile(folder, base, extension)) continue;
        // Exclusive creation: the name is taken only if no file has it at that moment.
        // The copy is for its user's eyes only, wherever it lands.
        const std::filesystem::path file = folder / name;
        // NameTaken, when something got the name after the lookup above, matches neither test
        // below and moves on to the next number.
        const NewFile::Created created = writeNewFile(file.c_str(), bytes, 0600);
        if (created == NewFile::Created::Yes) return file;
        if (created == NewFile::Created::Failed) return std::nullopt;  // the folder cannot take the file
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> rescueFolders() {
    std::vector<std::filesystem::path> folders{"."};
    const auto add = [&folders](const char* value) {
        if (value == nullptr || *value == '\0') return;
        const std::filesystem::path folder(value);
        for (const auto& earlier : folders) {
            std::error_code ec;
            // equivalent() catches one folder spelled two ways, such as HOME being the current
            // folder. When it fails, as for a folder that does not exist, the folder stays in the
            // list and the write there decides.
            if (earlier == folder || std::filesystem::equivalent(earlier, folder, ec)) return;
        }
        folders.push_back(folder);
    };
    add(std::getenv("HOME"));
    const char* temporary = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    add(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp");
    return folders;
}

std::optional<std::filesystem::path> writeRescueFileInFirst(const std::vector<std::filesystem::path>& folders,
                                                            std::string_view extension, std::string_view bytes) {
    // A folder that fails, or has all its rescue names taken, only passes the turn to the next.
    for (const auto& folder : folders)
        if (auto written = writeRescueFile(folder, extension, bytes)) return written;
    return std::nullopt;
}

std::string rescueReport(std::string_view programName, std::string_view what,
                         const std::optional<std::filesystem::path>& written) {
    return rescueReport(programName, what, written, {std::filesystem::path(".")});
}

std::string rescueReport(std::string_view programName, std::string_view what,
                         const std::optional<std::filesystem::path>& written,
                         const std::vector<std::filesystem::path>& folders) {
    std::string line = std::string(programName) + ": stopped with " + std::string(what) + " not saved; ";
    if (written) {
        std::error_code ec;
        const std::filesystem::path shown = std::filesystem::absolute(*written, ec).lexically_normal();
        // Without an absolute form the path is shown as it was written. `ec` has to be read here,
        // before equivalent() below uses it again.
        line += "a rescue copy is in " + (ec ? written->string() : shown.string());
        const std::filesystem::path folder = folderOf(*written);
        if (!folders.empty() && folder != folders.front() && !std::filesystem::equivalent(folder, folders.front(), ec))
            line += ", as the current folder could not take it";
    } else {
        line += "no rescue copy could be written in the current folder";
        // Starts at 1 because the first folder is already named in words: ".", "/data" and "/tmp"
        // give "in the current folder, /data or /tmp".
        for (std::size_t i = 1; i < folders.size(); ++i)
            line += (i + 1 == folders.size() ? " or " : ", ") + folders[i].string();
    }
    return line + "\n";
}

}  // namespace screenkit
