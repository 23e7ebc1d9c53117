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
#include <functional>
#include <optional>
#include <utility>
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

// A user saving a file that user may not write (one's own made read-only, or another's in a
// folder open to all) is told so and the file stays as it was.
TEST(EndToEndSharedFolder, AFileTheUserMayNotWriteIsNotReplaced) {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as two other users takes root";
    Folder folder;
    ASSERT_EQ(::chmod(folder.path.c_str(), 0777), 0);
    struct Case {
        const char* name;
        uid_t owner;
        mode_t mode;
    };
    const Case cases[] = {{"MINE.FLD", Victim, 0444}, {"THEIRS.FLD", Other, 0644}};
    for (const Case& c : cases) {
        std::ofstream(folder.path / c.name, std::ios::binary) << portfolioFile(1, c.name);
        giveTo(folder.path / c.name, c.owner);
        ASSERT_EQ(::chmod((folder.path / c.name).c_str(), c.mode), 0);
    }
    ProgramOnPty program(FUNDBOOK_BINARY, folder.path, asUser(Victim, folder.path));
    ASSERT_TRUE(program.started());
    passTitle(program, "FUND MANAGEMENT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = std::string(c.name).substr(0, std::string(c.name).find('.'));
        loadFromMainMenu(program, base);
        answerYesToTheCurrentName(program, base);
        ASSERT_TRUE(waitForTextAnywhere(program, "The file is read-only: it was not replaced.")) << program.dump();
        ASSERT_TRUE(waitForTextAnywhere(program, InvalidName)) << program.dump();
        program.send("\r");
        ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
        EXPECT_EQ(readBytes(folder.path / c.name), portfolioFile(1, c.name));
    }
    EXPECT_EQ(namesIn(folder.path), (std::set<std::string>{"MINE.FLD", "THEIRS.FLD"}));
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

// strace attached to a running program, holding the `when`th of its calls named in
// `calls` for a moment at its start.
class Pause {
public:
    static constexpr int HeldMs = 1000;  // well within the 3 seconds a save waits for another's lock

    Pause(pid_t target, const std::string& calls, int when) : target_(target) {
        const std::string trace = "trace=" + calls;
        const std::string inject =
            "inject=" + calls + ":delay_enter=" + std::to_string(HeldMs * 1000) + ":when=" + std::to_string(when);
        const std::string pid = std::to_string(target);
        tracer_ = ::fork();
        if (tracer_ == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            ::execl(Strace, Strace, "-qq", "-o", "/dev/null", "-p", pid.c_str(), "-e", trace.c_str(), "-e",
                    inject.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Pause() {
        if (tracer_ <= 0) return;
        ::kill(tracer_, SIGTERM);  // strace lets its tracee go as it ends
        ::waitpid(tracer_, nullptr, 0);
    }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

    static bool available() { return ::access(Strace, X_OK) == 0; }

    // Whether strace holds the program now (attached, within the generous limit).
    bool attached() const {
        return waitFor([&] { return field("/proc/" + std::to_string(target_) + "/status", "TracerPid:") == std::to_string(tracer_); });
    }
    // Waits until the program stands still at the start of one of `numbers`.
    bool heldAtOneOf(const std::vector<long>& numbers) const {
        return waitFor([&] {
            std::ifstream in("/proc/" + std::to_string(target_) + "/syscall");
            long number = -1;
            if (!(in >> number)) return false;
            for (const long n : numbers)
                if (n == number) return stateOf() == 't';
            return false;
        });
    }

private:
    static constexpr const char* Strace = "/usr/bin/strace";

    static bool waitFor(const std::function<bool()>& condition) {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        while (!condition())
            if (Clock::now() >= deadline) return false;
            else ::usleep(5000);
        return true;
    }
    static std::string field(const std::string& file, const std::string& name) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(name, 0) == 0) {
                std::istringstream value(line.substr(name.size()));
                std::string word;
                value >> word;
                return word;
            }
        return {};
    }
    char stateOf() const {
        std::ifstream in("/proc/" + std::to_string(target_) + "/stat");
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t end = all.rfind(')');
        return end == std::string::npos || end + 2 >= all.size() ? '?' : all[end + 2];
    }

    pid_t target_;
    pid_t tracer_ = -1;
};

// Two copies load one file and change it; the first starts its save and is held at one
// step of it while the second saves. Whatever the step, the copy that renames second
// asks before it replaces the other's save, and the temporary file is never more open
// than the file it replaces.
TEST(EndToEndSharedFolder, TwoCopiesSavingOneFileWithOneHeldAtAnyStep) {
    if (!Pause::available()) GTEST_SKIP() << "holding a program at a system call takes strace";
    struct Step {
        const char* what;
        const char* calls;
        std::vector<long> numbers;
        int when;
        bool temporaryThere;
    };
    const std::vector<Step> steps = {
        {"taking the lock", "fcntl", {SYS_fcntl}, 1, false},
        {"writing the temporary file", "write", {SYS_write}, 1, true},
        {"giving it the old mode", "fchmod", {SYS_fchmod}, 1, true},
        {"putting it on disk", "fsync", {SYS_fsync}, 1, true},
        {"renaming it",
         "rename,renameat,renameat2",
         {
#ifdef SYS_rename
             SYS_rename,
#endif
             SYS_renameat, SYS_renameat2},
         1,
         true},
        {"syncing the folder", "fsync", {SYS_fsync}, 2, false},
    };
    constexpr mode_t OldMode = 0640;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Folder folder;
        std::ofstream(folder.path / "SAMPLE.FLD", std::ios::binary) << portfolioFile(3, "Shared");
        ASSERT_EQ(::chmod((folder.path / "SAMPLE.FLD").c_str(), OldMode), 0);
        ProgramOnPty first(FUNDBOOK_BINARY, folder.path);
        ProgramOnPty second(FUNDBOOK_BINARY, folder.path);
        ASSERT_TRUE(first.started() && second.started());
        for (auto [program, fund] : {std::pair{&first, "From First"}, std::pair{&second, "From Second"}}) {
            passTitle(*program, "FUND MANAGEMENT");
            loadFromMainMenu(*program, "sample");
            addFundFromMainMenu(*program, fund);
            program->send("\r");
            ASSERT_TRUE(program->waitForText(3, "FUND MANAGEMENT")) << program->dump();
            program->send("6");
            ASSERT_TRUE(program->waitForText(15, "Save under current filename: SAMPLE")) << program->dump();
        }

        std::optional<Pause> pause;
        pause.emplace(first.pid(), step.calls, step.when);
        if (!pause->attached()) GTEST_SKIP() << "strace cannot attach here (ptrace not allowed)";
        first.send("y");
        ASSERT_TRUE(pause->heldAtOneOf(step.numbers)) << "never held";
        if (step.temporaryThere) {
            std::vector<fs::path> temporaries;
            for (const auto& entry : fs::directory_iterator(folder.path))
                if (entry.path().extension() == ".tmp") temporaries.push_back(entry.path());
            ASSERT_EQ(temporaries.size(), 1u);
            struct stat info {};
            ASSERT_EQ(::stat(temporaries.front().c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777 & ~OldMode, 0u) << "the temporary file is more open than the old one";
            EXPECT_EQ(info.st_mode & 077 & ~(OldMode & 070), 0u);
        }
        second.send("y");

        // One of the two asks; it is told no, and the other's save stays.
        ProgramOnPty* asking = nullptr;
        ASSERT_TRUE(first.waitUntil([&] {
            second.pump(10);
            if (first.row(17).find(ChangedQuestion) != std::string::npos) asking = &first;
            if (second.row(17).find(ChangedQuestion) != std::string::npos) asking = &second;
            return asking != nullptr;
        })) << "nobody asked\n" << first.dump() << second.dump();
        ProgramOnPty& other = asking == &first ? second : first;
        asking->send("n");
        // The menu's frame may arrive in pieces: until its last rows are in, the dialog's
        // rows would pass for those of the menu.
        const auto backAtTheMenu = [](ProgramOnPty& program) {
            return program.waitUntil([&] {
                return program.row(3).find("FUND MANAGEMENT") != std::string::npos &&
                       program.row(15).find("Save under current filename") == std::string::npos &&
                       program.row(17).find(ChangedQuestion) == std::string::npos;
            });
        };
        ASSERT_TRUE(backAtTheMenu(*asking)) << asking->dump();
        ASSERT_TRUE(backAtTheMenu(other)) << other.dump();
        EXPECT_EQ(other.output().find("File changed on disk"), std::string::npos) << "only one asks";
        const std::string kept = &other == &first ? "From First" : "From Second";
        EXPECT_EQ(fundNamesIn(folder.path / "SAMPLE.FLD"), (std::vector<std::string>{kept, "Shared"}));
        EXPECT_EQ(namesIn(folder.path), std::set<std::string>{"SAMPLE.FLD"});
        struct stat saved {};
        ASSERT_EQ(::stat((folder.path / "SAMPLE.FLD").c_str(), &saved), 0);
        EXPECT_EQ(saved.st_mode & 07777, OldMode);
    }
}

}  // namespace
