// fundbook among other users and other copies of itself: links planted in a shared
// folder, two copies saving one file while one of them is paused at any step of its
// save, files of other users saved by root, and a load that runs out of memory.
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fundbook_steps.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

// Ids of two users with no other rights: these tests need root to act as them.
constexpr uid_t Victim = 54321;
constexpr uid_t Other = 54322;

// Runs the program as `user` (group alike, no other groups), with its home in `home`.
std::function<void()> asUser(uid_t user, const fs::path& home) {
    return [user, home] {
        ::setenv("HOME", home.c_str(), 1);
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(125);
    };
}

void giveTo(const fs::path& file, uid_t user) { ASSERT_EQ(::lchown(file.c_str(), user, user), 0) << file; }

const std::string InvalidName = "Not a valid file name. <ENTER> ?";
const std::string ChangedQuestion = "File changed on disk since loaded or saved. Replace it Y)es or <ENTER>";

// In a folder that anyone may write and that is sticky, as /tmp, another user has made
// X.FLD a link to a file of the victim's and DANGLING.FLD a link to a name in the
// victim's folder. The victim's saves and loads under those names follow neither.
TEST(EndToEndSharedFolder, AnotherUsersLinksInAStickyFolderAreNeitherSavedThroughNorLoaded) {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as two other users takes root";
    Folder base;
    const fs::path shared = base.path / "shared";
    const fs::path home = base.path / "victim";
    fs::create_directories(shared);
    fs::create_directories(home);
    ASSERT_EQ(::chmod(base.path.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    giveTo(home, Victim);
    ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
    const std::string notes = "the victim's notes\n";
    std::ofstream(home / "notes.txt") << notes;
    giveTo(home / "notes.txt", Victim);
    fs::create_symlink(home / "notes.txt", shared / "X.FLD");
    fs::create_symlink(home / "MADE.FLD", shared / "DANGLING.FLD");
    giveTo(shared / "X.FLD", Other);
    giveTo(shared / "DANGLING.FLD", Other);

    ProgramOnPty program(FUNDBOOK_BINARY, shared, asUser(Victim, home));
    ASSERT_TRUE(program.started());
    addFund(program, "GROWTH A");
    program.send("\r");
    ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    for (const std::string name : {"x", "dangling"}) {
        SCOPED_TRACE(name);
        program.send("6");
        ASSERT_TRUE(waitForTextAnywhere(program, "With no extension and no punctuation")) << program.dump();
        program.send(name + "\r");
        ASSERT_TRUE(waitForTextAnywhere(program, InvalidName)) << program.dump();
        program.send("\r");
        ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    }
    program.send("1");
    ASSERT_TRUE(waitForTextAnywhere(program, "Type the name of data file")) << program.dump();
    program.send("x\r");
    ASSERT_TRUE(waitForTextAnywhere(program, "This data file is not in current directory:  x")) << program.dump();

    EXPECT_EQ(readBytes(home / "notes.txt"), notes);
    EXPECT_EQ(namesIn(home), std::set<std::string>{"notes.txt"}) << "nothing made where a link leads";
    EXPECT_EQ(namesIn(shared), (std::set<std::string>{"X.FLD", "DANGLING.FLD"}));
}

// Root saving a user's private file leaves it the user's, as private as it was, and the
// user loads it afterwards.
TEST(EndToEndSharedFolder, RootSavingAUsersFileKeepsItsOwnerAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "saving another user's file takes root";
    Folder folder;
    ASSERT_EQ(::chmod(folder.path.c_str(), 0777), 0);
    std::ofstream(folder.path / "MINE.FLD", std::ios::binary) << portfolioFile(2, "Users Fund");
    giveTo(folder.path / "MINE.FLD", Victim);
    ASSERT_EQ(::chmod((folder.path / "MINE.FLD").c_str(), 0600), 0);
    {
        ProgramOnPty program(FUNDBOOK_BINARY, folder.path);
        ASSERT_TRUE(program.started());
        passTitle(program, "FUND MANAGEMENT");
        loadFromMainMenu(program, "mine");
        addFundFromMainMenu(program, "Roots Fund");
        program.send("\r");
        ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
        answerYesToTheCurrentName(program, "MINE");
        ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    }
    struct stat saved {};
    ASSERT_EQ(::stat((folder.path / "MINE.FLD").c_str(), &saved), 0);
    EXPECT_EQ(saved.st_uid, Victim);
    EXPECT_EQ(saved.st_gid, Victim);
    EXPECT_EQ(saved.st_mode & 07777, 0600u);
    EXPECT_EQ(fundNamesIn(folder.path / "MINE.FLD"), (std::vector<std::string>{"Roots Fund", "Users Fund"}));

    ProgramOnPty program(FUNDBOOK_BINARY, folder.path, asUser(Victim, folder.path));
    ASSERT_TRUE(program.started());
    passTitle(program, "FUND MANAGEMENT");
    loadFromMainMenu(program, "mine");
    EXPECT_TRUE(program.waitForText(19, "Funds =   2")) << program.dump();
}

}  // namespace
