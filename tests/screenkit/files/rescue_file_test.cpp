// The rescue file: the first free RESCUE name, never an existing file replaced.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "screenkit/files/rescue_file.h"
#include "support/temp_folder.h"

namespace {

using screenkit::writeRescueFile;

// These tests drive the rescue copy from choosing a name to the closing report, each against real
// files in the fixture's folder, which is also the current one. Most plant names or set limits
// first, ask for a copy, then check the returned path together with what the folder holds. An
// empty result means no copy was made, and the report takes that same result and words it for the
// user. Umask, file size limit and environment belong to the whole process, so the tests that
// alter them put them back.
class RescueFile : public testing_support::InTempFolder {};

TEST_F(RescueFile, TakesTheFirstFreeNameAndLeavesExistingFilesAlone) {
    writeBytes("RESCUE.FLD", "older");
    writeBytes("rescue1.fld", "older, lower case");  // the load dialog's RESCUE1 too
    // RESCUE.FLD is number 0 and rescue1.fld counts as number 1 whatever its case, so number 2 is
    // the first one free. A check that minded case would answer RESCUE1.FLD here.
    const auto written = writeRescueFile(".", ".FLD", "new data");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->filename(), "RESCUE2.FLD");
    EXPECT_EQ(readBytes("RESCUE2.FLD"), "new data");
    EXPECT_EQ(readBytes("RESCUE.FLD"), "older");
    EXPECT_EQ(readBytes("rescue1.fld"), "older, lower case");

    // The copy just written now takes its own name, so a second rescue moves on to 3 instead of
    // replacing it.
    const auto next = writeRescueFile(".", ".FLD", "more");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->filename(), "RESCUE3.FLD");
    // Another extension has names of its own.
    EXPECT_EQ(writeRescueFile(".", ".BAL", "sheet")->filename(), "RESCUE.BAL");
}

TEST_F(RescueFile, NamesFitTheLoadDialogAndRunOutAfterNinetyNine) {
    // Number 0 adds no digits, and 99 gives RESCUE99, eight characters before the extension.
    EXPECT_EQ(screenkit::rescueFileName(0, ".BAL"), "RESCUE.BAL");
    EXPECT_EQ(screenkit::rescueFileName(99, ".FLD"), "RESCUE99.FLD");
    // Numbers 0 to 99 make a hundred names. With them all taken the call gives up: it neither
    // reuses the last one nor goes on to RESCUE100.
    for (int n = 0; n <= 99; ++n) writeBytes(screenkit::rescueFileName(n, ".FLD"), "taken");
    EXPECT_FALSE(writeRescueFile(".", ".FLD", "data"));
    EXPECT_EQ(readBytes("RESCUE99.FLD"), "taken");
    EXPECT_FALSE(std::filesystem::exists("RESCUE100.FLD"));
}

TEST_F(RescueFile, DataWithoutAFileFormWriteNothing) {
    // Empty data yields no path and no file, so a caller cannot take an empty copy for a rescued
    // one.
    EXPECT_FALSE(writeRescueFile(".", ".FLD", ""));
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

TEST_F(RescueFile, FullFileSystemLeavesNoPartFile) {
    // A file size limit makes the write fail after its first bytes, for root as well.
    struct rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that the code can handle.
    const auto previousSignal = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    // Ten of the 1000 bytes fit. Only the soft limit is lowered, so the old one can be set again
    // without privileges.
    small.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto written = writeRescueFile(".", ".FLD", std::string(1000, 'x'));
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousSignal);
    EXPECT_FALSE(written);
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

TEST_F(RescueFile, ReportSaysWhereTheCopyWent) {
    // The path goes in as ./RESCUE.FLD and is reported under the full folder name, so it still
    // means something once the program has ended.
    const std::string report = screenkit::rescueReport("fundbook", "the portfolio", std::filesystem::path("./RESCUE.FLD"));
    EXPECT_EQ(report, "fundbook: stopped with the portfolio not saved; a rescue copy is in " +
                          (folder() / "RESCUE.FLD").string() + "\n");
    EXPECT_EQ(screenkit::rescueReport("finplan", "the net worth statement", std::nullopt),
              "finplan: stopped with the net worth statement not saved; no rescue copy could be written in the "
              "current folder\n");
}

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, since the pointer from getenv may not
        // outlast a change of the variable. No value in old_ means it was not set, which is not
        // the same as set to nothing.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(RescueFile, FoldersTriedAreTheCurrentOneHomeAndTheTemporaryFolder) {
    std::filesystem::create_directory("home");
    {
        ScopedVariable home("HOME", (folder() / "home").c_str());
        ScopedVariable temporary("TMPDIR", "/var/tmp");
        EXPECT_EQ(screenkit::rescueFolders(),
                  (std::vector<std::filesystem::path>{".", folder() / "home", "/var/tmp"}));
    }
    {
        // Without them: the temporary folder alone; the current folder is not tried twice.
        ScopedVariable home("HOME", nullptr);
        ScopedVariable temporary("TMPDIR", "");
        EXPECT_EQ(screenkit::rescueFolders(), (std::vector<std::filesystem::path>{".", "/tmp"}));
        // This second guard on HOME sits inside the first. Guards are destroyed in reverse order,
        // so this one goes back to unset and the first then restores the real value.
        ScopedVariable here("HOME", folder().c_str());
        EXPECT_EQ(screenkit::rescueFolders(), (std::vector<std::filesystem::path>{".", "/tmp"}));
    }
}

TEST_F(RescueFile, ACurrentFolderThatCannotTakeTheCopySendsItToTheNextAndSaysSo) {
    // The current folder here has no free name left; the next one does not exist.
    std::filesystem::create_directories("work");
    std::filesystem::create_directories("tmp");
    for (int n = 0; n <= 99; ++n) writeBytes("work/" + screenkit::rescueFileName(n, ".FLD"), "taken");
    const std::vector<std::filesystem::path> folders = {"work", folder() / "gone", folder() / "tmp"};
    const auto written = screenkit::writeRescueFileInFirst(folders, ".FLD", "data");
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, folder() / "tmp" / "RESCUE.FLD");
    EXPECT_EQ(readBytes(*written), "data");
    // The folders tried are passed along so that the report can explain why the copy is not in the
    // first of them.
    EXPECT_EQ(screenkit::rescueReport("fundbook", "the portfolio", written, folders),
              "fundbook: stopped with the portfolio not saved; a rescue copy is in " +
                  (folder() / "tmp" / "RESCUE.FLD").string() + ", as the current folder could not take it\n");

    std::filesystem::remove_all("tmp");
    EXPECT_FALSE(screenkit::writeRescueFileInFirst(folders, ".FLD", "data"));
    // In the list of folders tried, "." is worded as the current folder and the last one is joined
    // with "or".
    EXPECT_EQ(screenkit::rescueReport("finplan", "the net worth statement", std::nullopt,
                                      {".", "/home/user", "/tmp"}),
              "finplan: stopped with the net worth statement not saved; no rescue copy could be written in the "
              "current folder, /home/user or /tmp\n");
}

// A rescue copy holds a portfolio or a statement: only its user may read it, whatever
// the umask and wherever it lands, the /tmp fallback included.
TEST_F(RescueFile, CopiesAreForTheirUsersEyesOnly) {
    // With a umask of 0 nothing is masked off, so a file made with mode 0666 would show up as
    // such. The 0600 found below must come from the rescue code itself.
    const ::mode_t previousMask = ::umask(0);
    std::filesystem::create_directories("work");
    std::filesystem::create_directories("tmp");
    for (int n = 0; n <= 99; ++n) writeBytes("work/" + screenkit::rescueFileName(n, ".FLD"), "taken");
    const auto here = writeRescueFile(".", ".BAL", "sheet");
    const auto fallback = screenkit::writeRescueFileInFirst({"work", folder() / "tmp"}, ".FLD", "data");
    ::umask(previousMask);
    for (const auto& written : {here, fallback}) {
        ASSERT_TRUE(written);
        EXPECT_EQ(std::filesystem::status(*written).permissions() & std::filesystem::perms::mask,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << *written;
    }
}

}  // namespace
