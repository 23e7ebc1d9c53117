// Replacing a data file: whatever runs alongside a save, or stops it, the name holds one
// complete version, and nothing outside the file saved is ever written.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "screenkit/screens/file_dialogs.h"
#include "screenkit/files/safe_save.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using screenkit::FileReplacement;

const std::string OldFile = "old portfolio, complete\r\n\x1a";

// A version large enough that a torn write would show, and told apart by its first byte.
std::string versionOf(char tag) { return std::string(64 * 1024, tag) + "\x1a"; }

// Tags handed out in order, then random ones: tests plant entries under the first names.
FileReplacement::TagSource tagsFrom(std::vector<std::string> tags) {
    auto list = std::make_shared<std::vector<std::string>>(std::move(tags));
    auto next = std::make_shared<std::size_t>(0);
    return [list, next] { return *next < list->size() ? (*list)[(*next)++] : screenkit::randomTemporaryTag(); };
}

class SafeSave : public testing_support::InTempFolder {
protected:
    // The folder's names other than `keep`: what a save left behind.
    static std::set<std::string> namesIn(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }
};

using Step = std::function<bool(FileReplacement&, const std::string&)>;
const std::array<Step, 4> Steps = {
    [](FileReplacement& r, const std::string&) { return r.open(); },
    [](FileReplacement& r, const std::string& bytes) { return r.write(bytes); },
    [](FileReplacement& r, const std::string&) { return r.sync(); },
    [](FileReplacement& r, const std::string&) { return r.rename(); },
};

}  // namespace

TEST_F(SafeSave, TwoSaversInterleavedAtEveryStepLeaveOneCompleteVersion) {
    const std::string a = versionOf('A');
    const std::string b = versionOf('B');
    // Every order of A's four steps among B's: which of the eight steps are A's.
    std::vector<bool> firstIsA = {true, true, true, true, false, false, false, false};
    int orders = 0;
    do {
        writeBytes("SAMPLE.FLD", OldFile);
        std::string order;
        {
            FileReplacement saverA("SAMPLE.FLD");
            FileReplacement saverB("SAMPLE.FLD");
            std::size_t doneA = 0;
            std::size_t doneB = 0;
            char lastRenamed = 0;
            for (const bool isA : firstIsA) {
                std::size_t& done = isA ? doneA : doneB;
                order += isA ? 'a' : 'b';
                ASSERT_TRUE(Steps[done](isA ? saverA : saverB, isA ? a : b)) << order;
                if (++done == Steps.size()) lastRenamed = isA ? 'A' : 'B';
                const std::string now = readBytes("SAMPLE.FLD");
                ASSERT_TRUE(now == OldFile || now == a || now == b) << order << ": a torn or empty file";
                if (lastRenamed != 0) {
                    ASSERT_EQ(now.front(), lastRenamed) << order;
                }
            }
        }
        EXPECT_EQ(namesIn("."), std::set<std::string>{"SAMPLE.FLD"}) << order;
        ++orders;
    } while (std::prev_permutation(firstIsA.begin(), firstIsA.end()));
    EXPECT_EQ(orders, 70);
}

TEST_F(SafeSave, ASaveKilledAtAnyStepLeavesTheOldFileAndNeverBlocksTheNext) {
    for (std::size_t stepsDone = 0; stepsDone <= Steps.size(); ++stepsDone) {
        SCOPED_TRACE(stepsDone);
        writeBytes("SAMPLE.FLD", OldFile);
        const std::string killed = versionOf('K');
        const pid_t child = ::fork();
        if (child == 0) {
            FileReplacement saver("SAMPLE.FLD", tagsFrom({"stale000"}));
            for (std::size_t s = 0; s < stepsDone; ++s)
                if (!Steps[s](saver, killed)) ::_exit(1);
            ::raise(SIGKILL);  // no destructor runs: whatever it made stays
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(readBytes("SAMPLE.FLD"), stepsDone == Steps.size() ? killed : OldFile);

        // The next save is offered the dead one's name first and takes another.
        const std::string next = versionOf('N');
        FileReplacement saver("SAMPLE.FLD", tagsFrom({"stale000"}));
        ASSERT_TRUE(saver.open() && saver.commit(next));
        EXPECT_EQ(readBytes("SAMPLE.FLD"), next);
        if (stepsDone > 0 && stepsDone < Steps.size()) {
            EXPECT_TRUE(fs::exists("SAMPLE.FLD.stale000.tmp"));
            fs::remove("SAMPLE.FLD.stale000.tmp");
        }
        EXPECT_EQ(namesIn("."), std::set<std::string>{"SAMPLE.FLD"});
    }
}

TEST_F(SafeSave, NamesTakenByLinksFoldersOrStaleFilesArePassedOverUntouched) {
    fs::create_directory("elsewhere");
    const std::string theirs = "someone else's file\n";
    writeBytes("elsewhere/HARD.TXT", theirs);
    writeBytes("elsewhere/SOFT.TXT", theirs);
    writeBytes("SAMPLE.FLD", OldFile);
    // The old fixed name and the first names this save will try.
    fs::create_hard_link("elsewhere/HARD.TXT", "SAMPLE.FLD.tmp");
    fs::create_hard_link("elsewhere/HARD.TXT", "SAMPLE.FLD.hardlink.tmp");
    fs::create_symlink("elsewhere/SOFT.TXT", "SAMPLE.FLD.symlink.tmp");
    fs::create_symlink("elsewhere/MISSING.TXT", "SAMPLE.FLD.dangling.tmp");
    fs::create_directory("SAMPLE.FLD.folder.tmp");
    writeBytes("SAMPLE.FLD.stale.tmp", "half a save");
    const std::set<std::string> before = namesIn(".");

    FileReplacement saver("SAMPLE.FLD", tagsFrom({"hardlink", "symlink", "dangling", "folder", "stale"}));
    ASSERT_TRUE(saver.open());
    EXPECT_EQ(before.count(saver.temporary().filename().string()), 0u) << saver.temporary();
    ASSERT_TRUE(saver.commit(versionOf('N')));

    EXPECT_EQ(readBytes("SAMPLE.FLD"), versionOf('N'));
    EXPECT_EQ(readBytes("elsewhere/HARD.TXT"), theirs);
    EXPECT_EQ(readBytes("elsewhere/SOFT.TXT"), theirs);
    EXPECT_FALSE(fs::exists("elsewhere/MISSING.TXT"));
    EXPECT_EQ(fs::hard_link_count("elsewhere/HARD.TXT"), 3u);
    EXPECT_TRUE(fs::is_symlink("SAMPLE.FLD.symlink.tmp"));
    EXPECT_EQ(readBytes("SAMPLE.FLD.stale.tmp"), "half a save");
    EXPECT_EQ(namesIn("."), before);
}

TEST_F(SafeSave, ALinkedFileIsReplacedWhereTheLinksLeadAndTheLinksStay) {
    fs::create_directories("synced/deeper");
    const fs::path real = folder() / "synced" / "deeper" / "REAL.FLD";
    struct Case {
        const char* what;
        std::function<void()> makeLinks;
    };
    const Case cases[] = {
        {"relative link", [] { fs::create_symlink("synced/deeper/REAL.FLD", "LINK.FLD"); }},
        {"absolute link", [&] { fs::create_symlink(real, "LINK.FLD"); }},
        {"two links",
         [] {
             fs::create_symlink("deeper/REAL.FLD", "synced/MIDDLE.FLD");
             fs::create_symlink("synced/MIDDLE.FLD", "LINK.FLD");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(real, OldFile);
        ::chmod(real.c_str(), 0640);
        c.makeLinks();
        FileReplacement saver("LINK.FLD");
        ASSERT_TRUE(saver.open());
        EXPECT_TRUE(fs::equivalent(saver.temporary().parent_path(), real.parent_path())) << saver.temporary();
        ASSERT_TRUE(saver.commit(versionOf('N')));

        EXPECT_TRUE(fs::is_symlink("LINK.FLD"));
        EXPECT_EQ(readBytes(real), versionOf('N'));
        EXPECT_EQ(fs::status(real).permissions() & fs::perms::mask, fs::perms(0640));
        EXPECT_EQ(saver.written(), screenkit::identityOfFile(real));
        EXPECT_EQ(namesIn("synced/deeper"), std::set<std::string>{"REAL.FLD"});
        fs::remove("LINK.FLD");
        fs::remove("synced/MIDDLE.FLD");
    }
}

TEST_F(SafeSave, LinksThatLoopOrLeadToAFolderAreRefused) {
    fs::create_symlink("B.FLD", "A.FLD");
    fs::create_symlink("A.FLD", "B.FLD");
    fs::create_directory("FOLDER.FLD");
    fs::create_symlink("FOLDER.FLD", "TOFOLDER.FLD");
    for (const char* name : {"A.FLD", "FOLDER.FLD", "TOFOLDER.FLD"}) {
        FileReplacement saver(name);
        EXPECT_FALSE(saver.open()) << name;
    }
    EXPECT_EQ(namesIn("."), (std::set<std::string>{"A.FLD", "B.FLD", "FOLDER.FLD", "TOFOLDER.FLD"}));
    // A link to a file not there yet makes that file.
    fs::create_symlink("NEW.FLD", "AHEAD.FLD");
    ASSERT_TRUE(screenkit::replaceFile("AHEAD.FLD", "new"));
    EXPECT_TRUE(fs::is_symlink("AHEAD.FLD"));
    EXPECT_EQ(readBytes("NEW.FLD"), "new");
}
