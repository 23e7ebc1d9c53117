// archive: the records before a date moved to an archive file, the portfolio keeping
// opening records in their place. The archive is written first, so that a stop between
// the two writes leaves the records in both files and loses none; the next archive
// finds them there and finishes the portfolio.
#include <filesystem>
#include <optional>
#include <string>

#include "fundbook/calc/archive.h"
#include "fundbook/calc/portfolio_file.h"
#include "fundbook/command_support.h"
#include "screenkit/files/data_files.h"

namespace fundbook::commands {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> contentOf(const CommandArguments& args, const fs::path& path) {
    std::error_code ec;
    // The link itself is looked at, not its target, so a link that leads nowhere counts as present
    // and goes on to be read instead of passing for a missing file.
    if (!fs::exists(fs::symlink_status(path, ec))) return std::nullopt;
    return readFile(args, path.string(), ".FLD", LargestPortfolioFile);
}

// Replaces the file with `portfolio` if it still holds what was read from it.
void replaceAsRead(const fs::path& path, const std::optional<std::string>& read, const Portfolio& portfolio) {
    // The bytes are made before the update begins, so a portfolio that cannot be saved stops here
    // with the file untouched.
    const std::string bytes = savePortfolio(portfolio);
    if (bytes.empty()) throw CommandFailure(path.string() + ": the portfolio holds a value the file cannot keep");
    try {
        screenkit::updateFile(path, LargestPortfolioFile, [&](const std::optional<std::string>& current) {
            // A file that did not exist when read compares as nothing, so a new archive is also
            // refused if a file has appeared under its name since. The throw comes before any new
            // bytes are handed over.
            if (current != read) throw CommandFailure(path.string() + ": changed while it was archived; try again");
            return bytes;
        });
    } catch (const screenkit::FileUpdateFailure& failure) {
        // Passed on as a CommandFailure, like the refusals above.
        throw CommandFailure(failure.what());
    }
}

}  // namespace

// Both files are read and the whole outcome is worked out in memory before either is written, so
// each refusal in the switch below leaves both as they were.
std::string archiveCommand(const CommandArguments& args) {
    const fs::path livePath = portfolioPath(args.operands[0]);
    const fs::path oldPath = portfolioPath(*args.value("to"));
    const std::string file = livePath.string(), old = oldPath.string();
    std::error_code ec;
    // Compares the files and not the spelling of their paths, so a link or a relative path to the
    // same file is caught. An archive that does not exist yet sets `ec` and gives false, which
    // lets the command go on.
    if (fs::equivalent(livePath, oldPath, ec)) throw UsageError("--to names FILE.FLD itself");
    const CalendarDate before = dateArgument(args, "before");
    // The raw bytes are kept beside the parsed portfolio because replaceAsRead compares them with
    // the file at the time of writing.
    const std::optional<std::string> liveBytes = contentOf(args, livePath);
    if (!liveBytes) throw CommandFailure(file + ": no such file");
    const auto live = portfolioOf(*liveBytes, file);
    const std::optional<std::string> oldBytes = contentOf(args, oldPath);
    // A missing portfolio is an error, but a missing archive is not: the null pointer tells
    // archiveBefore to start a new one.
    const auto existing = oldBytes ? portfolioOf(*oldBytes, old) : nullptr;

    const calc::ArchiveOutcome outcome = calc::archiveBefore(*live, existing.get(), before);
    const std::string date = isoDateText(before);
    switch (outcome.refusal) {
        case calc::ArchiveRefusal::None:
            break;
        case calc::ArchiveRefusal::UndatedRecord: {
            // File 0 is the portfolio and 1 the archive. The archive is reported only when there
            // is one, so `existing` is not null where it is used.
            const Portfolio& in = outcome.undated.file == 0 ? *live : *existing;
            throw CommandFailure((outcome.undated.file == 0 ? file : old) + ": " +
                                 recordLabel(in, outcome.undated.position) + ": its date \"" +
                                 shown(in.record(outcome.undated.position).dateText) + "\" is not a date (YY MM DD)");
        }
        case calc::ArchiveRefusal::ArchiveFundLost:
            throw CommandFailure(old + ": holds records of a fund " + file + " no longer has");
        case calc::ArchiveRefusal::NotThisArchive:
            throw CommandFailure(file + ": its opening records do not stand for the records of " + old +
                                 ": not the archive it was last archived to (archive to a new file)");
        case calc::ArchiveRefusal::AlreadyArchived:
            throw CommandFailure(file + ": its records before " + date + " are in " + old +
                                 " already (its opening records are dated after it)");
        case calc::ArchiveRefusal::ArchiveFull:
            throw CommandFailure(old + ": cannot take the records, limit is 1,000 (archive to a new file)");
        case calc::ArchiveRefusal::PortfolioFull:
            throw CommandFailure(file + ": cannot hold its opening records, limit is 1,000");
    }
    const std::string openings = counted(outcome.openings, "opening record", "opening records") + " dated " + date;
    // The archive already holds the records, so only the portfolio is written. Adding them again
    // would put them there twice.
    if (outcome.resumed) {
        replaceAsRead(livePath, liveBytes, *outcome.live);
        return old + ": held the records of " + file + " before " + date +
               " already (an archive stopped before it replaced " + file + "); " + file + " finished with " +
               openings + "\n";
    }
    replaceAsRead(oldPath, oldBytes, *outcome.archive);
    replaceAsRead(livePath, liveBytes, *outcome.live);
    // The moved count covers what this run added to the archive, not what it held before.
    return file + ": " + counted(outcome.moved, "record", "records") + " before " + date + " moved to " + old + "; " +
           openings + (outcome.openings == 1 ? " carries" : " carry") + " each fund's shares and book cost\n";
}

}  // namespace fundbook::commands
