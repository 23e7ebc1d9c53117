// Replacing a data file: whatever runs alongside a save, or stops it, the name holds one
// complete version, and nothing outside the file saved is ever written.
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screenkit/files/data_files.h"
#include "screenkit/files/safe_save.h"
#include "support/file_identity.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using screenkit::FileReplacement;
using testing_support::identityWhenRead;

// These tests save over real files and check after each save, whole or broken off, that the name
// holds one complete version and that no neighbour was touched. A FileReplacement goes through
// open, write, sync and rename in that order; commit does what follows open. The content goes to a
// temporary file beside the target, and only the rename makes it visible under the name. Tests
// steer the choice of temporary names through a tag source and the outcome of system calls through
// a table of functions. Those that need a second user's files run in full only as root.
const std::string OldFile = "old portfolio, complete\r\n\x1a";

// A version large enough that a torn write would show, and told apart by its first byte.
std::string versionOf(char tag) { return std::string(64 * 1024, tag) + "\x1a"; }

// Tags handed out in order, then random ones: tests plant entries under the first names.
FileReplacement::TagSource tagsFrom(std::vector<std::string> tags) {
    // The list and the position in it are shared, so copies of this callable go on from one
    // another and do not hand out the first tag again.
    auto list = std::make_shared<std::vector<std::string>>(std::move(tags));
    auto next = std::make_shared<std::size_t>(0);
    return [list, next] { return *next < list->size() ? (*list)[(*next)++] : screenkit::randomTemporaryTag(); };
}

class SafeSave : public testing_support::InTempFolder {
protected:
    // The folder's names other than `keep`: what a save left behind.
    static std::set<std::string> namesIn(const fs::path& folder) {
        // Only direct entries count, subfolders by their name alone. A set makes the comparison
        // independent of the order in which the folder is read.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }
};

using Step = std::function<bool(FileReplacement&, const std::string&)>;
// The index of a step is also the number of steps done before it, which the tests use as a
// counter. All four take the bytes, though only write needs them, so that one call form fits any
// step.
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
            // Both savers live in this inner block, so their destructors have run before the
            // folder is listed for leftovers.
            FileReplacement saverA("SAMPLE.FLD");
            FileReplacement saverB("SAMPLE.FLD");
            std::size_t doneA = 0;
            std::size_t doneB = 0;
            char lastRenamed = 0;
            for (const bool isA : firstIsA) {
                // A reference to the saver's own counter: each saver keeps its own order of steps,
                // however the two are mixed.
                std::size_t& done = isA ? doneA : doneB;
                order += isA ? 'a' : 'b';
                ASSERT_TRUE(Steps[done](isA ? saverA : saverB, isA ? a : b)) << order;
                if (++done == Steps.size()) lastRenamed = isA ? 'A' : 'B';
                const std::string now = readBytes("SAMPLE.FLD");
                ASSERT_TRUE(now == OldFile || now == a || now == b) << order << ": a torn or empty file";
                // From the first rename on, the last saver to rename owns the name. In the order
                // aaaabbbb that is A after step four and B after step eight; before any rename the
                // old file must still be there.
                if (lastRenamed != 0) {
                    ASSERT_EQ(now.front(), lastRenamed) << order;
                }
            }
        }
        EXPECT_EQ(namesIn("."), std::set<std::string>{"SAMPLE.FLD"}) << order;
        ++orders;
    } while (std::prev_permutation(firstIsA.begin(), firstIsA.end()));
    // Choosing 4 of 8 places gives 8! / (4! * 4!) = 70 orders, which shows that the loop skipped
    // none.
    EXPECT_EQ(orders, 70);
}

TEST_F(SafeSave, ASaveKilledAtAnyStepLeavesTheOldFileAndNeverBlocksTheNext) {
    // Five runs, from killed before open (0) to killed after the rename (4).
    for (std::size_t stepsDone = 0; stepsDone <= Steps.size(); ++stepsDone) {
        SCOPED_TRACE(stepsDone);
        writeBytes("SAMPLE.FLD", OldFile);
        const std::string killed = versionOf('K');
        const pid_t child = ::fork();
        if (child == 0) {
            FileReplacement saver("SAMPLE.FLD", tagsFrom({"stale000"}));
            // A step that fails leaves through _exit, so the parent sees a normal exit instead of
            // a kill and its check on the status fails. _exit also keeps the child from running
            // the test framework's own exit work.
            for (std::size_t s = 0; s < stepsDone; ++s)
                if (!Steps[s](saver, killed)) ::_exit(1);
            ::raise(SIGKILL);  // no destructor runs: whatever it made stays
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // Only the fourth step, the rename, changes what the name holds; a kill after 0 to 3 steps
        // leaves the old bytes.
        EXPECT_EQ(readBytes("SAMPLE.FLD"), stepsDone == Steps.size() ? killed : OldFile);

        // The next save is offered the dead one's name first and takes another.
        const std::string next = versionOf('N');
        FileReplacement saver("SAMPLE.FLD", tagsFrom({"stale000"}));
        ASSERT_TRUE(saver.open() && saver.commit(next));
        EXPECT_EQ(readBytes("SAMPLE.FLD"), next);
        // After 1 to 3 steps the dead save's temporary is still there. At 0 it was never made and
        // at 4 it was renamed into place, so in those two runs the next save is free to use
        // stale000 itself. Removing it lets the listing below hold for all five runs.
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
    // A link to nothing looks free to a check that follows links, and a create that follows it
    // would make MISSING.TXT in the other folder.
    fs::create_symlink("elsewhere/MISSING.TXT", "SAMPLE.FLD.dangling.tmp");
    fs::create_directory("SAMPLE.FLD.folder.tmp");
    writeBytes("SAMPLE.FLD.stale.tmp", "half a save");
    // Taken with the planted names and SAMPLE.FLD in place, so the same set afterwards means
    // nothing was added and nothing removed.
    const std::set<std::string> before = namesIn(".");

    // All five tags lead to taken names, so open has to get past them to a random one.
    FileReplacement saver("SAMPLE.FLD", tagsFrom({"hardlink", "symlink", "dangling", "folder", "stale"}));
    ASSERT_TRUE(saver.open());
    EXPECT_EQ(before.count(saver.temporary().filename().string()), 0u) << saver.temporary();
    ASSERT_TRUE(saver.commit(versionOf('N')));

    EXPECT_EQ(readBytes("SAMPLE.FLD"), versionOf('N'));
    // The planted links share their content with these files, so opening one of them for writing
    // would show here.
    EXPECT_EQ(readBytes("elsewhere/HARD.TXT"), theirs);
    EXPECT_EQ(readBytes("elsewhere/SOFT.TXT"), theirs);
    EXPECT_FALSE(fs::exists("elsewhere/MISSING.TXT"));
    // Three names for one file: HARD.TXT itself and the two hard links made above. A lower count
    // would mean that a planted name had been removed or replaced.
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
        EXPECT_EQ(saver.written(), identityWhenRead(real));
        EXPECT_EQ(namesIn("synced/deeper"), std::set<std::string>{"REAL.FLD"});
        fs::remove("LINK.FLD");
        fs::remove("synced/MIDDLE.FLD");
    }
}

TEST_F(SafeSave, LinksThatLoopOrLeadToAFolderAreRefused) {
    // A and B point at each other, so following them has to end in a refusal and not go round for
    // ever.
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
    // The link itself stays and its target comes into being, just as when the target exists
    // already.
    ASSERT_TRUE(screenkit::replaceFile("AHEAD.FLD", "new"));
    EXPECT_TRUE(fs::is_symlink("AHEAD.FLD"));
    EXPECT_EQ(readBytes("NEW.FLD"), "new");
}

namespace {

// Another user's id: these tests need root to give files and links to one.
constexpr uid_t OtherUser = 54321;
constexpr gid_t OtherGroup = 54321;

// Changing a file's owner takes root, so tests ask this before they give anything away.
bool canGiveAway() { return ::geteuid() == 0; }

// Uses lstat, so a link would be judged by itself and not by its target. The mask keeps the
// setuid, setgid and sticky bits along with the permissions.
mode_t modeOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

// The calls of a save, each of which a test can make fail.
struct FailingCalls {
    static inline std::string failing;
    static int fsync(int fd) { return failing == "fsync" ? (errno = EIO, -1) : ::fsync(fd); }
    static int close(int fd) {
        const int closed = ::close(fd);
        return failing == "close" ? (errno = EIO, -1) : closed;
    }
    static int fchmod(int fd, mode_t mode) { return failing == "fchmod" ? (errno = EPERM, -1) : ::fchmod(fd, mode); }
    static int fchown(int fd, uid_t owner, gid_t group) {
        return failing == "fchown" ? (errno = EPERM, -1) : ::fchown(fd, owner, group);
    }
    static int rename(const char* from, const char* to) {
        return failing == "rename" ? (errno = EXDEV, -1) : ::rename(from, to);
    }
    static int renameNoReplace(const char* from, const char* to) {
        return failing == "rename" ? (errno = EXDEV, -1) : screenkit::systemFileCalls().renameNoReplace(from, to);
    }
    static int ftruncate(int fd, off_t length) { return failing == "ftruncate" ? (errno = EIO, -1) : ::ftruncate(fd, length); }
    static const screenkit::FileCalls& calls() {
        static const screenkit::FileCalls table{fsync, close, fchmod, fchown, rename, renameNoReplace, ftruncate};
        return table;
    }
};

// The calls of a save, the `countdown`th of which kills the process: every step of it.
struct KillingCalls {
    static inline int countdown = 0;
    static void step() {
        if (--countdown == 0) ::raise(SIGKILL);
    }
    static int fsync(int fd) { return step(), ::fsync(fd); }
    static int close(int fd) { return step(), ::close(fd); }
    static int fchmod(int fd, mode_t mode) { return step(), ::fchmod(fd, mode); }
    static int fchown(int fd, uid_t owner, gid_t group) { return step(), ::fchown(fd, owner, group); }
    static int rename(const char* from, const char* to) { return step(), ::rename(from, to); }
    static int renameNoReplace(const char* from, const char* to) {
        return step(), screenkit::systemFileCalls().renameNoReplace(from, to);
    }
    static int ftruncate(int fd, off_t length) { return step(), ::ftruncate(fd, length); }
    static const screenkit::FileCalls& calls() {
        static const screenkit::FileCalls table{fsync, close, fchmod, fchown, rename, renameNoReplace, ftruncate};
        return table;
    }
};

}  // namespace

TEST_F(SafeSave, AFailingCallAtAnyStepKeepsTheOldFileAndLeavesNoTemporary) {
    using Failure = FileReplacement::Failure;
    struct Case {
        const char* call;
        Failure failure;
    };
    const Case cases[] = {
        // An owner that cannot be given is no failure any more: the save goes in place
        // (SafeSave.AnOwnerOrGroupANewFileCannotHaveIsKeptByASaveInPlace).
        {"write", Failure::Write}, {"fsync", Failure::Sync},     {"close", Failure::Sync},
        {"fchmod", Failure::Mode}, {"rename", Failure::Rename},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        writeBytes("SAMPLE.FLD", OldFile);
        if (canGiveAway()) {
            ASSERT_EQ(::chown("SAMPLE.FLD", OtherUser, OtherGroup), 0);
        }
        FailingCalls::failing = c.call;
        // A write fails as it does on a full disk: at a file size limit, for root as well.
        const bool writeFails = std::string(c.call) == "write";
        rlimit previous{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        const auto previousSignal = ::signal(SIGXFSZ, SIG_IGN);
        rlimit small = previous;
        small.rlim_cur = 10;
        if (writeFails) {
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        FileReplacement saver("SAMPLE.FLD", screenkit::randomTemporaryTag, FailingCalls::calls());
        const bool saved = saver.open() && saver.commit(versionOf('N'));
        ::setrlimit(RLIMIT_FSIZE, &previous);
        ::signal(SIGXFSZ, previousSignal);
        FailingCalls::failing.clear();
        EXPECT_FALSE(saved);
        EXPECT_EQ(saver.failure(), c.failure);
        EXPECT_EQ(readBytes("SAMPLE.FLD"), OldFile);
        EXPECT_EQ(namesIn("."), std::set<std::string>{"SAMPLE.FLD"});
    }
}

TEST_F(SafeSave, WhenEveryTemporaryNameIsTakenNothingIsWritten) {
    writeBytes("SAMPLE.FLD", OldFile);
    writeBytes("SAMPLE.FLD.TAKEN000.tmp", "someone's");
    // This source gives the same taken tag for ever, so open must limit its attempts or it would
    // not return.
    FileReplacement saver("SAMPLE.FLD", [] { return std::string("TAKEN000"); });
    EXPECT_FALSE(saver.open());
    EXPECT_EQ(saver.failure(), FileReplacement::Failure::NoTemporary);
    EXPECT_EQ(readBytes("SAMPLE.FLD"), OldFile);
    EXPECT_EQ(readBytes("SAMPLE.FLD.TAKEN000.tmp"), "someone's");
    EXPECT_EQ(namesIn("."), (std::set<std::string>{"SAMPLE.FLD", "SAMPLE.FLD.TAKEN000.tmp"}));
}

// The temporary file is never more open than the old one, nor than its owner's; the
// old mode comes once the content is in, and the new file keeps the old owners.
TEST_F(SafeSave, TheTemporaryFileIsPrivateAndTheNewOneKeepsModeAndOwners) {
    const ::mode_t previousMask = ::umask(0);
    struct Case {
        const char* what;
        std::optional<mode_t> oldMode;  // none: a new file
        bool othersFile;
        mode_t whileWriting;
        mode_t after;
        bool groupOnly = false;  // of another user's: the group alone, the file still mine
    };
    const Case cases[] = {
        {"new file", std::nullopt, false, 0600, 0666},  // as any new file under the umask (0 here)
        {"private file", 0600, false, 0600, 0600},
        {"file for the group", 0664, false, 0600, 0664},
        {"file anyone may read", 0644, false, 0600, 0644},
        {"file its owner may only write", 0200, false, 0200, 0200},
        {"another user's private file", 0600, true, 0600, 0600},
        {"my file of another group", 0640, true, 0600, 0640, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.othersFile && !canGiveAway()) continue;
        fs::remove("SAMPLE.FLD");
        if (c.oldMode) {
            writeBytes("SAMPLE.FLD", OldFile);
            ASSERT_EQ(::chmod("SAMPLE.FLD", *c.oldMode), 0);
            if (c.othersFile) {
                ASSERT_EQ(::chown("SAMPLE.FLD", c.groupOnly ? ::geteuid() : OtherUser, OtherGroup), 0);
            }
        }
        FileReplacement saver("SAMPLE.FLD");
        ASSERT_TRUE(saver.open());
        EXPECT_EQ(modeOf(saver.temporary()), c.whileWriting);
        struct stat temporary {};
        ASSERT_EQ(::stat(saver.temporary().c_str(), &temporary), 0);
        const uid_t owner = c.othersFile && !c.groupOnly ? OtherUser : ::geteuid();
        EXPECT_EQ(temporary.st_uid, owner) << "owned as the old file from the start";
        ASSERT_TRUE(saver.commit(versionOf('N')));
        EXPECT_EQ(modeOf("SAMPLE.FLD"), c.after);
        struct stat saved {};
        ASSERT_EQ(::stat("SAMPLE.FLD", &saved), 0);
        EXPECT_EQ(saved.st_uid, owner);
        EXPECT_EQ(saved.st_gid, c.othersFile ? OtherGroup : temporary.st_gid);
    }
    ::umask(previousMask);
}

TEST_F(SafeSave, FilesThatMayNotBeReplacedOrLookedAtAreRefused) {
    using Failure = FileReplacement::Failure;
    // A rename asks for write permission on the folder, not on the file, so it would replace a
    // 0444 file without complaint. The save has to look at the mode itself.
    writeBytes("READONLY.FLD", OldFile);
    ::chmod("READONLY.FLD", 0444);
    writeBytes("NOTAFOLDER", "a file");
    fs::create_directory("FOLDER.FLD");
    struct Case {
        const char* name;
        Failure failure;
    };
    const Case cases[] = {
        {"READONLY.FLD", Failure::ReadOnly},
        // lstat fails with ENOTDIR: not the same as no file at all.
        {"NOTAFOLDER/SAMPLE.FLD", Failure::Unexamined},
        {"FOLDER.FLD", Failure::NotAFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileReplacement saver(c.name);
        EXPECT_FALSE(saver.examine());
        // open after a failed examine must refuse as well, and the reason must still be the first
        // one.
        EXPECT_FALSE(saver.open());
        EXPECT_EQ(saver.failure(), c.failure);
    }
    EXPECT_EQ(readBytes("READONLY.FLD"), OldFile);
    EXPECT_EQ(namesIn("."), (std::set<std::string>{"READONLY.FLD", "NOTAFOLDER", "FOLDER.FLD"}));
}

TEST_F(SafeSave, ExaminingCountsTheOtherLinksAndSeesAChangeMadeSince) {
    writeBytes("SAMPLE.FLD", OldFile);
    fs::create_hard_link("SAMPLE.FLD", "OTHER.NAME");
    FileReplacement saver("SAMPLE.FLD");
    ASSERT_TRUE(saver.examine());
    EXPECT_EQ(saver.links(), 2u);
    EXPECT_EQ(saver.replaced(), identityWhenRead("SAMPLE.FLD"));
    EXPECT_TRUE(saver.unchanged());
    fs::create_hard_link("SAMPLE.FLD", "THIRD.NAME");
    EXPECT_FALSE(saver.unchanged()) << "a link made since";
    fs::remove("THIRD.NAME");
    ASSERT_TRUE(saver.open() && saver.write(versionOf('N')) && saver.sync());
    ASSERT_TRUE(screenkit::replaceFile("SAMPLE.FLD", versionOf('T')));
    EXPECT_FALSE(saver.unchanged()) << "another save came in between";
}

// Another user's link in a sticky folder that others may write (as /tmp) is followed
// only when that user owns the folder, or the folder is not such a folder.
TEST_F(SafeSave, LinksInStickyFoldersAreFollowedOnlyAsTheKernelWould) {
    if (!canGiveAway()) GTEST_SKIP() << "giving a link to another user takes root";
    fs::create_directory("private");
    writeBytes("private/notes.txt", "my notes\n");
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t linkOwner;
        uid_t folderOwner;
        bool followed;
    };
    // With root saving, a link is refused when three things meet: the folder is sticky, others may
    // write to it, and the link belongs neither to the saver nor to the folder's owner. The first
    // case has all three; each of the others lacks one.
    const Case cases[] = {
        {"another's link in a sticky shared folder", 01777, OtherUser, 0, false},
        {"the folder owner's link there", 01777, OtherUser, OtherUser, true},
        {"my own link there", 01777, 0, 0, true},
        {"another's link in a shared folder without the sticky bit", 0777, OtherUser, 0, true},
        {"another's link in a sticky folder others may not write", 01755, OtherUser, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directory("shared");
        // Set on its own, because the mode a folder is created with is cut by the umask.
        ASSERT_EQ(::chmod("shared", c.folderMode), 0);
        ASSERT_EQ(::chown("shared", c.folderOwner, 0), 0);
        fs::create_symlink(folder() / "private/notes.txt", "shared/X.FLD");
        fs::create_symlink(folder() / "private/MISSING.FLD", "shared/DANGLING.FLD");
        // lchown changes the link itself. chown would follow it, giving away notes.txt here and
        // failing on the dangling link below.
        ASSERT_EQ(::lchown("shared/X.FLD", c.linkOwner, 0), 0);
        ASSERT_EQ(::lchown("shared/DANGLING.FLD", c.linkOwner, 0), 0);

        EXPECT_EQ(screenkit::replaceFile("shared/X.FLD", "portfolio"), c.followed);
        EXPECT_EQ(screenkit::replaceFile("shared/DANGLING.FLD", "portfolio"), c.followed);
        EXPECT_EQ(screenkit::FileForReading("shared/X.FLD").isOpen(), c.followed);
        EXPECT_EQ(readBytes("private/notes.txt"), c.followed ? "portfolio" : "my notes\n");
        // Following the dangling link creates its target, so the file's presence shows whether the
        // link was followed.
        EXPECT_EQ(fs::exists("private/MISSING.FLD"), c.followed);
        // The cases share the private folder, so its content is put back for the next one.
        writeBytes("private/notes.txt", "my notes\n");
        fs::remove("private/MISSING.FLD");
        fs::remove_all("shared");
    }
}

TEST_F(SafeSave, StaleTemporariesOfTheNameGoAndEverythingElseStays) {
    writeBytes("SAMPLE.FLD", OldFile);
    writeBytes("elsewhere.txt", "theirs");
    // A temporary's name is the file's name, a tag of eight letters or digits, and .tmp. "short"
    // has only five characters, which is why that name is kept below.
    const std::set<std::string> stale = {"SAMPLE.FLD.stale000.tmp", "SAMPLE.FLD.Ab3dE6gH.tmp"};
    for (const auto& name : stale) writeBytes(name, "half a save");
    const std::set<std::string> kept = {
        "SAMPLE.FLD.short.tmp",     // not a temporary's name
        "OTHER.FLD.stale000.tmp",   // another file's
        "SAMPLE.FLD.stale000.tmpx",
        "SAMPLE.FLD.hardlnk0.tmp",  // a name of someone's file
        "SAMPLE.FLD.symlink0.tmp",  // a link
        "SAMPLE.FLD.folder00.tmp",  // a folder
    };
    writeBytes("SAMPLE.FLD.short.tmp", "x");
    writeBytes("OTHER.FLD.stale000.tmp", "x");
    writeBytes("SAMPLE.FLD.stale000.tmpx", "x");
    fs::create_hard_link("elsewhere.txt", "SAMPLE.FLD.hardlnk0.tmp");
    fs::create_symlink("elsewhere.txt", "SAMPLE.FLD.symlink0.tmp");
    fs::create_directory("SAMPLE.FLD.folder00.tmp");
    std::set<std::string> expected = kept;
    expected.insert({"SAMPLE.FLD", "elsewhere.txt"});
    // Root could delete this file, so if it stays, that is due to the check on its owner and not
    // to a lack of permission.
    if (canGiveAway()) {
        writeBytes("SAMPLE.FLD.others00.tmp", "another user's save");
        ASSERT_EQ(::chown("SAMPLE.FLD.others00.tmp", OtherUser, OtherGroup), 0);
        expected.insert("SAMPLE.FLD.others00.tmp");
    }
    // Only plain files with a single name, owned by the user and fitting the pattern, are to go:
    // here just the two in stale.
    screenkit::removeStaleTemporaries("SAMPLE.FLD");
    EXPECT_EQ(namesIn("."), expected);
    EXPECT_EQ(readBytes("elsewhere.txt"), "theirs");
}

namespace {

// Whether someone holds the file's save lock now, as another program would find it.
bool lockedByASave(const char* file) {
    const int fd = ::open(file, O_RDWR);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

}  // namespace

// The lock is the file's own: only a writer of the file can take it, a lock on the
// folder means nothing to it, it is waited for a bounded time, and a save that renamed
// a new file in meanwhile leaves the lock to be taken on the new one.
TEST_F(SafeSave, TheFileLockIsTheFilesOwnAndWaitedForABoundedTime) {
    using screenkit::SaveLock;
    writeBytes("SAMPLE.FLD", OldFile);
    int waited = 0;
    const auto wait = [&waited](int ms) { waited += ms; };
    const int folderLock = ::open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(folderLock, LOCK_EX), 0);
    {
        SaveLock lock;
        EXPECT_EQ(lock.take("SAMPLE.FLD", wait, 200), SaveLock::Outcome::Held) << "the folder's lock is no matter";
        EXPECT_EQ(waited, 0);
        SaveLock second;
        EXPECT_EQ(second.take("SAMPLE.FLD", wait, 200), SaveLock::Outcome::Busy) << "one holder, in a process too";
        EXPECT_GE(waited, 200);
        EXPECT_LE(waited, 250) << "a bounded wait";
        SaveLock other;
        writeBytes("OTHER.FLD", OldFile);
        EXPECT_EQ(other.take("OTHER.FLD", wait, 200), SaveLock::Outcome::Held) << "two files' locks at once";
    }
    ::close(folderLock);
    SaveLock none;
    EXPECT_EQ(none.take("MISSING.FLD", wait, 200), SaveLock::Outcome::Absent);

    // Held on the file a save then renames over: the waiter gets the new file's lock.
    SaveLock first;
    ASSERT_EQ(first.take("SAMPLE.FLD", wait, 200), SaveLock::Outcome::Held);
    waited = 0;
    bool replaced = false;
    const auto replaceThenRelease = [&](int) {
        if (std::exchange(replaced, true)) return;
        writeBytes("SAMPLE.NEW", versionOf('N'));
        fs::rename("SAMPLE.NEW", "SAMPLE.FLD");
        first.release();
    };
    SaveLock waiter;
    ASSERT_EQ(waiter.take("SAMPLE.FLD", replaceThenRelease, 1000), SaveLock::Outcome::Held);
    EXPECT_TRUE(lockedByASave("SAMPLE.FLD")) << "the new file is the one locked";

    if (canGiveAway()) {
        // Someone who may only read the file cannot take it.
        ASSERT_EQ(::chmod("SAMPLE.FLD", 0644), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(OtherGroup) != 0 || ::setuid(OtherUser) != 0) ::_exit(2);
            SaveLock reader;
            ::_exit(reader.take("SAMPLE.FLD", [](int) {}, 0) == SaveLock::Outcome::Unavailable ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

// Where a new file could not have the old owner or group (a group member saving the
// group's file, a file of a group not the user's), the rename would lose them: the save
// writes the file in place, and owner, group, mode and inode stay. (A failed fchown used
// to refuse the save: "The file's owner or permissions cannot be kept".)
TEST_F(SafeSave, AnOwnerOrGroupANewFileCannotHaveIsKeptByASaveInPlace) {
    if (!canGiveAway()) GTEST_SKIP() << "a file of another owner takes root to make";
    writeBytes("SAMPLE.FLD", OldFile);
    ASSERT_EQ(::chown("SAMPLE.FLD", OtherUser, OtherGroup), 0);
    ASSERT_EQ(::chmod("SAMPLE.FLD", 0664), 0);
    struct stat before {};
    ASSERT_EQ(::stat("SAMPLE.FLD", &before), 0);
    FailingCalls::failing = "fchown";
    FileReplacement saver("SAMPLE.FLD", screenkit::randomTemporaryTag, FailingCalls::calls());
    ASSERT_TRUE(saver.open());
    EXPECT_TRUE(saver.inPlace());
    EXPECT_EQ(readBytes(saver.copy()), OldFile) << "the whole old file beside, before anything is written";
    ASSERT_TRUE(saver.commit(versionOf('N')));
    FailingCalls::failing.clear();
    struct stat after {};
    ASSERT_EQ(::stat("SAMPLE.FLD", &after), 0);
    EXPECT_EQ(readBytes("SAMPLE.FLD"), versionOf('N'));
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, OtherUser);
    EXPECT_EQ(after.st_gid, OtherGroup);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(saver.written(), identityWhenRead("SAMPLE.FLD"));
    EXPECT_EQ(namesIn("."), std::set<std::string>{"SAMPLE.FLD"});
}

// The save in place killed at every one of its calls: the file holds the whole old or
// the whole new version, or else a whole copy of the old one is beside it, found as a
// leftover; the next save goes through.
TEST_F(SafeSave, ASaveInPlaceKilledAtAnyStepLeavesOneWholeCopy) {
    const std::string killed = versionOf('K');
    const std::string old = versionOf('O') + "tail that the new one does not have";
    for (int stopAt = 1;; ++stopAt) {
        SCOPED_TRACE(stopAt);
        for (const auto& name : namesIn(".")) fs::remove(name);
        writeBytes("SAMPLE.FLD", old);
        fs::create_hard_link("SAMPLE.FLD", "OTHER.NAME");
        const pid_t child = ::fork();
        if (child == 0) {
            KillingCalls::countdown = stopAt;
            FileReplacement saver("SAMPLE.FLD", screenkit::randomTemporaryTag, KillingCalls::calls());
            if (!saver.open() || !saver.commit(killed)) ::_exit(1);
            ::_exit(0);  // every call made: the save is done
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const bool finished = WIFEXITED(status);
        ASSERT_TRUE(finished ? WEXITSTATUS(status) == 0 : WTERMSIG(status) == SIGKILL);
        const std::string now = readBytes("SAMPLE.FLD");
        const auto copies = screenkit::leftoverCopies("SAMPLE.FLD");
        EXPECT_EQ(readBytes("OTHER.NAME"), now) << "one file, two names";
        if (now != old && now != killed) {
            ASSERT_EQ(copies.size(), 1u) << "a torn file with no copy beside";
            EXPECT_EQ(readBytes(copies.front()), old);
        }
        for (const auto& copy : copies) EXPECT_EQ(readBytes(copy), old) << "a copy is always whole";
        if (now == killed && finished) {
            EXPECT_TRUE(copies.empty());
        }

        FileReplacement next("SAMPLE.FLD");
        ASSERT_TRUE(next.open() && next.commit(versionOf('N')));
        EXPECT_EQ(readBytes("OTHER.NAME"), versionOf('N'));
        if (finished) break;
    }
}

TEST_F(SafeSave, AnUpdateReadsChangesAndReplacesInOneStepAndAGiveUpLeavesTheFile) {
    const auto appended = [](const std::optional<std::string>& current) { return current.value_or("") + "+"; };
    screenkit::updateFile("NEW.FLD", 100, appended);
    screenkit::updateFile("NEW.FLD", 100, appended);
    EXPECT_EQ(screenkit::readWholeFile("NEW.FLD", 100), "++");

    const auto givesUp = [](const std::optional<std::string>&) -> std::string { throw std::runtime_error("no"); };
    EXPECT_THROW(screenkit::updateFile("NEW.FLD", 100, givesUp), std::runtime_error);
    EXPECT_THROW(screenkit::updateFile("NEW.FLD", 1, appended), screenkit::FileUpdateFailure) << "larger than allowed";
    EXPECT_EQ(screenkit::readWholeFile("NEW.FLD", 100), "++");
    EXPECT_EQ(namesIn("."), std::set<std::string>{"NEW.FLD"});
}

// The lock is held from before the read through the change; a second file's update may
// run inside the first's change (the lock is per file, not per process); and a change
// that got in anyway (by someone ignoring the lock, or a new file made meanwhile) fails
// the update, which writes nothing.
TEST_F(SafeSave, AnUpdateHoldsTheLockThroughItsChangeAndFailsOnAChangeThatGotIn) {
    writeBytes("BOOK.FLD", "book");
    std::vector<bool> heldDuringChange;
    screenkit::updateFile("BOOK.FLD", 100, [&](const std::optional<std::string>& current) {
        heldDuringChange.push_back(lockedByASave("BOOK.FLD"));
        // The archive first, under its own lock, while the book's is held.
        screenkit::updateFile("ARCHIVE.FLD", 100, [&](const std::optional<std::string>& archived) {
            return archived.value_or("") + *current;
        });
        heldDuringChange.push_back(lockedByASave("BOOK.FLD"));
        return *current + "+";
    });
    EXPECT_EQ(heldDuringChange, (std::vector<bool>{true, true}));
    EXPECT_FALSE(lockedByASave("BOOK.FLD")) << "let go once replaced";
    EXPECT_EQ(readBytes("BOOK.FLD"), "book+");
    EXPECT_EQ(readBytes("ARCHIVE.FLD"), "book");

    struct Case {
        const char* what;
        const char* file;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"rewritten in place by a program that ignores the lock", "BOOK.FLD",
         [] { writeBytes("BOOK.FLD", "theirs"); }},
        {"replaced by another file", "BOOK.FLD",
         [] {
             writeBytes("BOOK.NEW", "theirs");
             fs::rename("BOOK.NEW", "BOOK.FLD");
         }},
        {"made while a new file was being written", "NEW.FLD", [] { writeBytes("NEW.FLD", "theirs"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("BOOK.FLD", "book");
        fs::remove("NEW.FLD");
        try {
            screenkit::updateFile(c.file, 100, [&](const std::optional<std::string>& current) {
                c.meanwhile();
                return current.value_or("") + "+";
            });
            ADD_FAILURE() << "the update went through";
        } catch (const screenkit::FileUpdateFailure& failure) {
            EXPECT_EQ(std::string(failure.what()),
                      std::string(c.file) + ": changed since it was read; nothing was written, try again");
        }
        EXPECT_EQ(readBytes(c.file), "theirs");
        EXPECT_EQ(namesIn("."), (std::set<std::string>{"ARCHIVE.FLD", "BOOK.FLD", c.file}));
    }
}

// A save's temporary file is its own while it lives: the sweep of another save leaves
// it alone, and takes it once that save has died.
TEST_F(SafeSave, TheSweepLeavesALiveSavesTemporaryAlone) {
    writeBytes("SAMPLE.FLD", OldFile);
    {
        FileReplacement live("SAMPLE.FLD");
        ASSERT_TRUE(live.open() && live.write(versionOf('L')));
        screenkit::removeStaleTemporaries("SAMPLE.FLD");
        EXPECT_TRUE(fs::exists(live.temporary()));
        ASSERT_TRUE(live.sync() && live.rename());
    }
    EXPECT_EQ(readBytes("SAMPLE.FLD"), versionOf('L'));
}

// A write in place that fails (a full disk, an I/O error as it is cut to length or
// synced) may have torn the file: the whole old content stays in the copy beside it.
TEST_F(SafeSave, AFailedWriteInPlaceKeepsTheCopyOfTheOldFile) {
    using Failure = FileReplacement::Failure;
    const std::string old = versionOf('O') + "a tail the new one has not";
    for (const char* call : {"ftruncate", "fsync"}) {
        SCOPED_TRACE(call);
        for (const auto& name : namesIn(".")) fs::remove(name);
        writeBytes("SAMPLE.FLD", old);
        fs::create_hard_link("SAMPLE.FLD", "OTHER.NAME");
        FileReplacement saver("SAMPLE.FLD", screenkit::randomTemporaryTag, FailingCalls::calls());
        ASSERT_TRUE(saver.open() && saver.write(versionOf('N')) && saver.sync());
        FailingCalls::failing = call;
        EXPECT_FALSE(saver.rename());
        FailingCalls::failing.clear();
        EXPECT_EQ(saver.failure(), Failure::InPlace);
        ASSERT_FALSE(saver.keptCopy().empty());
        EXPECT_EQ(readBytes(saver.keptCopy()), old);
        EXPECT_EQ(screenkit::leftoverCopies("SAMPLE.FLD"), std::vector<fs::path>{saver.keptCopy()});
    }
}
