// Saves where they meet other hands: a loaded name swapped for a link, commands run at
// once on one file, an import over something that is no portfolio, a confirmation that
// cannot be printed, hard links, a group's shared folder, a file of a foreign group,
// a lock taken by another user, and a folder the user cannot write.
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "finplan/calc/net_worth_file.h"
#include "fundbook_steps.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

// Ids of users and groups with no other rights: these tests need root to act as them.
constexpr uid_t Victim = 54331;
constexpr uid_t Other = 54332;
constexpr gid_t SharedGroup = 54335;
constexpr gid_t ForeignGroup = 54336;

bool root() { return ::geteuid() == 0; }

// Runs the program as `user` in its own group and the `extra` groups, its home `home`.
std::function<void()> asUser(uid_t user, const fs::path& home, std::vector<gid_t> extra = {}) {
    return [user, home, extra] {
        ::setenv("HOME", home.c_str(), 1);
        if (::setgroups(extra.size(), extra.data()) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(125);
    };
}

void own(const fs::path& file, uid_t user, gid_t group) {
    ASSERT_EQ(::lchown(file.c_str(), user, group), 0) << file;
}

const std::string ChangedQuestion = "File changed on disk since loaded or saved. Replace it Y)es or <ENTER>";
const std::string InvalidName = "Not a valid file name. <ENTER> ?";

std::string netWorthFile(const std::string& asset) {
    finplan::NetWorthSheet sheet;
    sheet.assets[1] = {asset, 1000};
    sheet.assetCount = 1;
    return finplan::saveNetWorthFile(sheet);
}

struct Program {
    const char* binary;
    const char* extension;
    std::string file;       // the content of the loaded file
    const char* menuTitle;  // where loading and saving start
    std::string loadKey;
    std::string saveKey;
};

Program fundbookProgram() { return {FUNDBOOK_BINARY, ".FLD", portfolioFile(1, "Loaded Fund"), "FUND MANAGEMENT", "1", "6"}; }
Program finplanProgram() { return {FINPLAN_BINARY, ".BAL", netWorthFile("Loaded House"), "NET WORTH STATEMENT", "1", "4"}; }

void toFirstMenu(ProgramOnPty& program, const Program& kind) {
    if (kind.binary == std::string(FUNDBOOK_BINARY)) {
        passTitle(program, kind.menuTitle);
        return;
    }
    passTitle(program, "FINANCIAL CALCULATIONS");
    program.send("5");
    ASSERT_TRUE(program.waitForText(3, kind.menuTitle)) << program.dump();
}

void loadByName(ProgramOnPty& program, const Program& kind, const std::string& name) {
    program.send(kind.loadKey);
    ASSERT_TRUE(waitForTextAnywhere(program, "Type the name of data file")) << program.dump();
    program.send(name + "\r");
    ASSERT_TRUE(program.waitForText(3, kind.menuTitle)) << program.dump();
}

// Runs `command` (a shell line) in `folder` as `user` (root: as it is), with standard
// output as it says; returns the exit status, standard error into `err`.
int runAs(const fs::path& folder, uid_t user, const std::string& command, std::string* err = nullptr) {
    const fs::path errFile = folder.parent_path() / ("stderr-" + std::to_string(::getpid()) + ".txt");
    const std::string line = "PATH=" + fs::path(FUNDBOOK_BINARY).parent_path().string() + ":/usr/bin:/bin; cd '" +
                             folder.string() + "' || exit 126; { " + command + "; } 2>'" + errFile.string() + "'";
    const pid_t child = ::fork();
    if (child == 0) {
        if (user != 0) asUser(user, folder)();
        ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (err) *err = readBytes(errFile);
    std::error_code ec;
    fs::remove(errFile, ec);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

// After the load, whoever may write the folder swaps the loaded name for a link: to a
// file of the user's, to one of root's, or to a name nobody has. The save under the
// current name follows the link as it would write through it, finds another file (or
// none) than the one loaded, and asks; told no, it writes nothing anywhere.
TEST(EndToEndSaveSafety, ALoadedNameSwappedForALinkIsAskedAboutInBothPrograms) {
    struct Case {
        const char* what;
        std::function<Program()> kind;
        bool asVictim;    // else as root
        bool toNowhere;   // the link leads to a name nobody has
    };
    const Case cases[] = {
        {"fundbook, a user's own file", fundbookProgram, true, false},
        {"fundbook, root's file", fundbookProgram, false, false},
        {"fundbook, a new name", fundbookProgram, true, true},
        {"finplan, a user's own file", finplanProgram, true, false},
        {"finplan, root's file", finplanProgram, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asVictim && !root()) continue;  // acting as another user takes root
        const Program kind = c.kind();
        Folder base;
        const fs::path shared = base.path / "shared";
        const fs::path home = base.path / "home";
        fs::create_directories(shared);
        fs::create_directories(home);
        ASSERT_EQ(::chmod(base.path.c_str(), 0755), 0);
        ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);  // the owner's, not sticky
        const uid_t user = c.asVictim ? Victim : ::geteuid();
        if (root()) {
            own(shared, Other, Other);
            own(home, user, user);
        }
        const std::string precious = "the user's own notes\n";
        std::ofstream(home / "notes.txt") << precious;
        const fs::path loaded = shared / (std::string("X") + kind.extension);
        std::ofstream(loaded, std::ios::binary) << kind.file;
        if (root()) {
            own(home / "notes.txt", user, user);
            own(loaded, user, user);
        }

        std::unique_ptr<ProgramOnPty> program =
            c.asVictim ? std::make_unique<ProgramOnPty>(kind.binary, shared, asUser(Victim, home))
                       : std::make_unique<ProgramOnPty>(kind.binary, shared);
        ASSERT_TRUE(program->started());
        toFirstMenu(*program, kind);
        loadByName(*program, kind, "x");

        const fs::path link = shared / "X.new";
        fs::create_symlink(c.toNowhere ? home / "MADE.FLD" : home / "notes.txt", link);
        fs::rename(link, loaded);
        if (root()) own(loaded, Other, Other);

        program->send(kind.saveKey);
        ASSERT_TRUE(program->waitForText(15, "Save under current filename: X")) << program->dump();
        program->send("y");
        ASSERT_TRUE(waitForTextAnywhere(*program, ChangedQuestion)) << program->dump();
        program->send("n");
        ASSERT_TRUE(program->waitForText(3, kind.menuTitle)) << program->dump();
        EXPECT_EQ(readBytes(home / "notes.txt"), precious);
        EXPECT_EQ(namesIn(home), std::set<std::string>{"notes.txt"});
        EXPECT_TRUE(fs::is_symlink(loaded));
    }
}

// Twenty adds started together on one file: each lands, or fails saying so; none is
// lost with status 0.
TEST(EndToEndSaveSafety, CommandsRunAtOnceOnOneFileAllLandOrFailLoudly) {
    Folder folder;
    std::ofstream(folder.path / "SAMPLE.FLD", std::ios::binary) << portfolioFile(1, "Shared");
    constexpr int Adds = 20;
    std::string script;
    for (int i = 0; i < Adds; ++i)
        script += "(fundbook add SAMPLE.FLD --fund 1 --type B --price 1 --shares 1 >/dev/null 2>>errors.txt; echo $? "
                  ">> statuses.txt) & ";
    script += "wait";
    ASSERT_EQ(runAs(folder.path, 0, script), 0);
    std::istringstream statuses(readBytes(folder.path / "statuses.txt"));
    int landed = 0;
    int failed = 0;
    for (int status = 0; statuses >> status;) (status == 0 ? landed : failed) += 1;
    EXPECT_EQ(landed + failed, Adds);
    auto portfolio = std::make_unique<fundbook::Portfolio>();
    ASSERT_TRUE(fundbook::loadPortfolio(readBytes(folder.path / "SAMPLE.FLD"), *portfolio));
    EXPECT_EQ(portfolio->recordsHeld(), 1 + landed) << "every add that said so is there";
    const std::string errors = readBytes(folder.path / "errors.txt");
    std::size_t said = 0;
    for (std::size_t at = errors.find("changed since it was read"); at != std::string::npos;
         at = errors.find("changed since it was read", at + 1))
        ++said;
    EXPECT_EQ(said, static_cast<std::size_t>(failed)) << errors;
}

// import --replace replaces a portfolio only: over a net worth file or a text it fails
// and leaves the file as it was.
TEST(EndToEndSaveSafety, ImportReplacesOnlyAPortfolio) {
    struct Case {
        const char* file;
        std::string content;
        const char* said;
    };
    const Case cases[] = {
        {"NET.BAL", netWorthFile("House"), "NET.BAL: not a portfolio file, or damaged; --replace replaces only a portfolio file"},
        {"README.md", "# Notes\n", "README.md: not a portfolio file, or damaged; --replace replaces only a portfolio file"},
        {"EMPTY.FLD", "", "EMPTY.FLD: holds no data; --replace replaces only a portfolio file"},
    };
    Folder folder;
    std::ofstream(folder.path / "SAMPLE.FLD", std::ios::binary) << portfolioFile(2, "Kept Fund");
    ASSERT_EQ(runAs(folder.path, 0, "fundbook export SAMPLE.FLD > IN.CSV"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(folder.path / c.file, std::ios::binary) << c.content;
        std::string err;
        EXPECT_EQ(runAs(folder.path, 0, std::string("fundbook import ") + c.file + " IN.CSV --replace", &err), 1);
        EXPECT_EQ(err, std::string("fundbook: ") + c.said + "\n");
        EXPECT_EQ(readBytes(folder.path / c.file), c.content);
    }
    std::string err;
    EXPECT_EQ(runAs(folder.path, 0, "fundbook import SAMPLE.FLD IN.CSV --replace >/dev/null", &err), 0) << err;
}

// A command that changed the file says so by its status even when its confirmation
// cannot be printed: a script that retries on failure must not add the record twice.
TEST(EndToEndSaveSafety, ACommandThatChangedTheFileExitsZeroWhenItsConfirmationIsLost) {
    struct Case {
        const char* command;
        int records;  // after it
    };
    const Case cases[] = {
        {"fundbook add SAMPLE.FLD --fund 1 --type B --price 1 --shares 1", 2},
        {"fundbook add-fund SAMPLE.FLD --name 'Second Fund'", 2},
        {"fundbook sort SAMPLE.FLD", 2},
    };
    Folder folder;
    std::ofstream(folder.path / "SAMPLE.FLD", std::ios::binary) << portfolioFile(1, "First Fund");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::string err;
        EXPECT_EQ(runAs(folder.path, 0, std::string(c.command) + " > /dev/full", &err), 0);
        EXPECT_NE(err.find("its confirmation could not be written to standard output"), std::string::npos) << err;
        auto portfolio = std::make_unique<fundbook::Portfolio>();
        ASSERT_TRUE(fundbook::loadPortfolio(readBytes(folder.path / "SAMPLE.FLD"), *portfolio));
        EXPECT_EQ(portfolio->recordsHeld(), c.records) << "done once";
    }
    std::string err;
    EXPECT_EQ(runAs(folder.path, 0, "fundbook funds SAMPLE.FLD > /dev/full", &err), 1) << "a report is its output";
}

// Where a rename would lose something, the file is written in place: a hard-linked file
// saved from the screen or by a command holds the new portfolio under every name; a
// group's file saved by a member in the group's setgid folder, and a user's own file of
// a group not the user's, keep owner, group and mode.
TEST(EndToEndSaveSafety, HardLinksSharedGroupsAndForeignGroupsAreKept) {
    struct Case {
        const char* what;
        bool needsRoot;
        std::function<void(const fs::path& folder)> prepare;
        uid_t user;  // 0: root
        std::vector<gid_t> groups;
        bool fromScreen;
        uid_t owner;
        gid_t group;
    };
    const auto hardLinked = [](const fs::path& folder) { fs::create_hard_link(folder / "MINE.FLD", folder / "OTHER.FLD"); };
    const auto groupFolder = [](const fs::path& folder) {
        own(folder, 0, SharedGroup);
        ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
        own(folder / "MINE.FLD", Other, SharedGroup);
        ASSERT_EQ(::chmod((folder / "MINE.FLD").c_str(), 0664), 0);
    };
    const auto foreignGroup = [](const fs::path& folder) {
        own(folder, Victim, Victim);
        own(folder / "MINE.FLD", Victim, ForeignGroup);
    };
    const std::vector<Case> cases = {
        {"hard links, from the screen", false, hardLinked, 0, {}, true, ::geteuid(), ::getegid()},
        {"hard links, by a command", false, hardLinked, 0, {}, false, ::geteuid(), ::getegid()},
        {"a group member in the group's setgid folder", true, groupFolder, Victim, {SharedGroup}, true, Other,
         SharedGroup},
        {"a member's command there", true, groupFolder, Victim, {SharedGroup}, false, Other, SharedGroup},
        {"the user's own file of a foreign group", true, foreignGroup, Victim, {}, true, Victim, ForeignGroup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root()) continue;
        Folder base;
        ASSERT_EQ(::chmod(base.path.c_str(), 0755), 0);
        const fs::path folder = base.path / "work";
        fs::create_directories(folder);
        std::ofstream(folder / "MINE.FLD", std::ios::binary) << portfolioFile(1, "Old Fund");
        c.prepare(folder);
        struct stat before {};
        ASSERT_EQ(::stat((folder / "MINE.FLD").c_str(), &before), 0);
        if (c.fromScreen) {
            std::unique_ptr<ProgramOnPty> program =
                c.user != 0 ? std::make_unique<ProgramOnPty>(FUNDBOOK_BINARY, folder, asUser(c.user, folder, c.groups))
                            : std::make_unique<ProgramOnPty>(FUNDBOOK_BINARY, folder);
            ASSERT_TRUE(program->started());
            passTitle(*program, "FUND MANAGEMENT");
            loadFromMainMenu(*program, "mine");
            addFundFromMainMenu(*program, "New Fund");
            program->send("\r");
            ASSERT_TRUE(program->waitForText(3, "FUND MANAGEMENT")) << program->dump();
            answerYesToTheCurrentName(*program, "MINE");
            ASSERT_TRUE(program->waitForText(3, "FUND MANAGEMENT")) << program->dump();
            EXPECT_EQ(program->output().find("hard links"), std::string::npos) << "nothing to ask";
            EXPECT_EQ(program->output().find("cannot be kept"), std::string::npos);
        } else {
            std::string err;
            const pid_t child = ::fork();
            if (child == 0) {
                if (c.user != 0) asUser(c.user, folder, c.groups)();
                const int quiet = ::open("/dev/null", O_WRONLY);
                ::dup2(quiet, STDOUT_FILENO);
                ::execl(FUNDBOOK_BINARY, "fundbook", "add-fund", (folder / "MINE.FLD").c_str(), "--name", "New Fund",
                        static_cast<char*>(nullptr));
                ::_exit(127);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        EXPECT_EQ(fundNamesIn(folder / "MINE.FLD"), (std::vector<std::string>{"New Fund", "Old Fund"}));
        struct stat after {};
        ASSERT_EQ(::stat((folder / "MINE.FLD").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (fs::exists(folder / "OTHER.FLD")) {
            EXPECT_EQ(readBytes(folder / "OTHER.FLD"), readBytes(folder / "MINE.FLD"));
        }
        for (const auto& name : namesIn(folder)) EXPECT_EQ(name.find(".old"), std::string::npos) << name;
    }
}

// Another user who may only read the folder takes the lock saves once took (flock on
// the folder) and keeps it: saves from the screen and by a command go on at once.
TEST(EndToEndSaveSafety, AnotherUsersLockOnTheFolderStopsNoSave) {
    if (!root()) GTEST_SKIP() << "acting as another user takes root";
    Folder folder;
    ASSERT_EQ(::chmod(folder.path.c_str(), 0755), 0);
    std::ofstream(folder.path / "MINE.FLD", std::ios::binary) << portfolioFile(1, "Old Fund");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        asUser(Other, folder.path)();
        const int fd = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        (void)::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    std::string err;
    EXPECT_EQ(runAs(folder.path, 0, "fundbook add-fund MINE.FLD --name 'Command Fund' >/dev/null", &err), 0) << err;
    {
        ProgramOnPty program(FUNDBOOK_BINARY, folder.path);
        ASSERT_TRUE(program.started());
        passTitle(program, "FUND MANAGEMENT");
        loadFromMainMenu(program, "mine");
        addFundFromMainMenu(program, "Screen Fund");
        program.send("\r");
        ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
        answerYesToTheCurrentName(program, "MINE");
        ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(fundNamesIn(folder.path / "MINE.FLD"),
              (std::vector<std::string>{"Command Fund", "Old Fund", "Screen Fund"}));
}

// Started in a folder the user cannot write: a save names the folder and the system's
// reason; ending the program then writes what could not be saved to the home folder,
// privately, and says where once the terminal is given back.
TEST(EndToEndSaveSafety, AFolderThatCannotBeWrittenIsSaidAndEndingRescuesTheData) {
    if (!root()) GTEST_SKIP() << "acting as another user takes root";
    Folder base;
    ASSERT_EQ(::chmod(base.path.c_str(), 0755), 0);
    const fs::path folder = base.path / "readonly";
    const fs::path home = base.path / "home";
    fs::create_directories(folder);
    fs::create_directories(home);
    own(home, Victim, Victim);
    ProgramOnPty program(FUNDBOOK_BINARY, folder, asUser(Victim, home));
    ASSERT_TRUE(program.started());
    addFund(program, "Unsaved Fund");
    program.send("\r");
    ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    program.send("6");
    ASSERT_TRUE(waitForTextAnywhere(program, "With no extension and no punctuation")) << program.dump();
    program.send("mine\r");
    // The folder's path, shortened at its start to fit the row.
    ASSERT_TRUE(waitForTextAnywhere(program, "/readonly cannot take the file: Permission denied.")) << program.dump();
    EXPECT_TRUE(waitForTextAnywhere(program, "  The folder ")) << program.dump();
    ASSERT_TRUE(waitForTextAnywhere(program, InvalidName)) << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    program.send("0");
    const std::optional<int> status = program.waitForExit();
    ASSERT_TRUE(status) << program.dump();
    const fs::path rescue = home / "RESCUE.FLD";
    EXPECT_EQ(fundNamesIn(rescue), std::vector<std::string>{"Unsaved Fund"});
    struct stat info {};
    ASSERT_EQ(::stat(rescue.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_uid, Victim);
    EXPECT_NE(program.output().find("a rescue copy is in " + rescue.string()), std::string::npos)
        << program.output().substr(program.output().size() > 400 ? program.output().size() - 400 : 0);
    EXPECT_TRUE(namesIn(folder).empty());
}

// A copy of the old file that a save in place cut short left beside it is named by the
// commands that read or change the file, on standard error, and left for the user.
TEST(EndToEndSaveSafety, CommandsNameACopyLeftByASaveCutShort) {
    Folder folder;
    std::ofstream(folder.path / "SAMPLE.FLD", std::ios::binary) << portfolioFile(1, "First Fund");
    std::ofstream(folder.path / "SAMPLE.FLD.cutShrt0.old", std::ios::binary) << portfolioFile(1, "First Fund");
    for (const char* command : {"fundbook funds SAMPLE.FLD >/dev/null", "fundbook sort SAMPLE.FLD >/dev/null"}) {
        SCOPED_TRACE(command);
        std::string err;
        EXPECT_EQ(runAs(folder.path, 0, command, &err), 0);
        EXPECT_EQ(err, "fundbook: SAMPLE.FLD: a save cut short left the old file's copy SAMPLE.FLD.cutShrt0.old\n");
    }
    EXPECT_TRUE(fs::exists(folder.path / "SAMPLE.FLD.cutShrt0.old"));
}
