// Both programs inside real tmux and real GNU screen, with TERM claiming xterm-256color (as
// many a tmux.conf sets it) and with the multiplexer's own entry: every screen they read
// back must be the screen of the UTF-8 xterm.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "program_on_pty.h"

extern char** environ;

namespace {

using namespace e2e;

// Runs a command to its end with `environment` added, and gives what it wrote. A command
// that starts a server writes nowhere: the server would hold the pipe open.
std::string run(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
                bool output = true) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // Never the tmux or screen session the tests may run in.
        if (entry.rfind("TMUX=", 0) == 0 || entry.rfind("STY=", 0) == 0) continue;
        env.push_back(entry);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    else posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int failed = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while (failed == 0 && (n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    if (failed == 0) ::waitpid(pid, nullptr, 0);
    return text;
}

// Rows as text without the blanks that end them, as both multiplexers read them back.
std::vector<std::string> trimmedRows(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line.erase(line.find_last_not_of(' ') + 1);
        rows.push_back(line);
    }
    while (rows.size() < static_cast<std::size_t>(Rows)) rows.emplace_back();
    rows.resize(static_cast<std::size_t>(Rows));
    return rows;
}

std::vector<std::string> trimmedRows(const ProgramOnPty& xterm) { return trimmedRows(xterm.dump()); }

// GNU screen 4's hardcopy writes each character as the low byte of its code (U+2591 as
// 0x91, U+2500 as 0x00): the reference screen in that form.
std::vector<std::string> asLowBytes(const std::vector<std::string>& rows) {
    std::vector<std::string> low;
    for (const std::string& row : rows) {
        std::string text;
        for (std::size_t i = 0; i < row.size();) {
            const auto lead = static_cast<unsigned char>(row[i]);
            const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
            char32_t ch = length == 1 ? lead : lead & (0x3f >> (length - 1));
            for (std::size_t k = 1; k < length && i + k < row.size(); ++k)
                ch = (ch << 6) | (static_cast<unsigned char>(row[i + k]) & 0x3f);
            text += static_cast<char>(ch & 0xff);
            i += length;
        }
        low.push_back(text);
    }
    return low;
}

// "" when equal, else the first row that differs.
std::string difference(const std::vector<std::string>& wanted, const std::vector<std::string>& shown) {
    for (std::size_t r = 0; r < wanted.size(); ++r)
        if (wanted[r] != shown[r])
            return "row " + std::to_string(r + 1) + ": wanted\n" + wanted[r] + "\nshown\n" + shown[r];
    return {};
}

std::string uniqueName(const char* kind) {
    static int count = 0;
    return std::string("nestegg-") + kind + "-" + std::to_string(::getpid()) + "-" + std::to_string(++count);
}

// The program's command inside the multiplexer: the same locale and printer file as the
// reference run, TERM left as the multiplexer sets it or set to `term`.
std::vector<std::string> programCommand(const char* binary, const std::string& term,
                                        const std::filesystem::path& folder) {
    std::vector<std::string> command = {"env", "LANG=C.UTF-8", "NESTEGG_PRINTER=" + (folder / "printer.txt").string()};
    if (!term.empty()) command.push_back("TERM=" + term);
    command.emplace_back(binary);
    return command;
}

class Multiplexed {
public:
    virtual ~Multiplexed() = default;
    virtual void send(const std::string& keys) = 0;
    virtual std::vector<std::string> rows() = 0;
    // Whether `shown` (what rows() gave) is the screen of `xterm` (its rows without trailing blanks).
    virtual bool same(const std::vector<std::string>& xterm, const std::vector<std::string>& shown) const {
        return shown == xterm;
    }
    // The first cell whose background is not the xterm's ("" for none), where the
    // multiplexer's own drawing can be seen.
    virtual std::string holes(const ProgramOnPty&) { return {}; }
};

// A tmux server of its own (its own socket), one session of 80 x 25 without a status line.
class InTmux : public Multiplexed {
public:
    InTmux(const char* binary, const std::string& term)
        : socket_(uniqueName("tmux")), folder_(ProgramOnPty::freshFolder()) {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "tmux.conf") << "set -g default-terminal tmux-256color\nset -g status off\n";
        std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", (folder_ / "tmux.conf").string(),
                                         "new-session", "-d", "-x", "80", "-y", "25", "-c", folder_.string()};
        for (const std::string& part : programCommand(binary, term, folder_)) argv.push_back(part);
        run(argv, {"LANG=C.UTF-8"}, false);
    }
    ~InTmux() override {
        tmux({"tmux", "-L", socket_, "kill-server"});
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void send(const std::string& keys) override {
        for (char key : keys) {
            if (key == '\r') tmux({"tmux", "-L", socket_, "send-keys", "Enter"});
            else tmux({"tmux", "-L", socket_, "send-keys", "-l", std::string(1, key)});
        }
    }
    std::vector<std::string> rows() override { return trimmedRows(tmux({"tmux", "-L", socket_, "capture-pane", "-p"})); }

private:
    static std::string tmux(const std::vector<std::string>& argv) { return run(argv, {"LANG=C.UTF-8"}); }
    std::string socket_;
    std::filesystem::path folder_;
};

// A GNU screen session of its own (its own SCREENDIR), attached to a pseudo-terminal of
// 80 x 25: a detached session cannot be given 25 rows.
class InScreen : public Multiplexed {
public:
    InScreen(const char* binary, const std::string& term)
        : session_(uniqueName("screen")), folder_(ProgramOnPty::freshFolder()) {
        std::filesystem::create_directories(folder_ / "sockets");
        ::chmod((folder_ / "sockets").c_str(), 0700);
        std::ofstream(folder_ / "screenrc") << "startup_message off\nhardstatus off\ndefutf8 on\nterm screen\n";
        std::vector<std::string> argv = {"screen", "-U", "-c", (folder_ / "screenrc").string(), "-S", session_};
        for (const std::string& part : programCommand(binary, term, folder_)) argv.push_back(part);
        const std::string sockets = (folder_ / "sockets").string();
        client_ = std::make_unique<ProgramOnPty>("/bin/false", folder_, "C.UTF-8", [argv, sockets] {
            ::unsetenv("TMUX");
            ::unsetenv("STY");
            ::setenv("SCREENDIR", sockets.c_str(), 1);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        });
    }
    ~InScreen() override {
        screen({"-X", "quit"});
        client_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void send(const std::string& keys) override { client_->send(keys); }
    bool same(const std::vector<std::string>& xterm, const std::vector<std::string>& shown) const override {
        return shown == xterm || shown == asLowBytes(xterm);
    }
    // GNU screen draws its window on the terminal it is attached to: an erase that left the
    // terminal's own colours would show there as a hole in the background.
    std::string holes(const ProgramOnPty& xterm) override {
        while (client_->unread() > 0) client_->pump(0);
        for (int r = 1; r <= Rows; ++r)
            for (int c = 1; c <= Columns; ++c)
                if (xterm.colors(r, c).background != client_->colors(r, c).background)
                    return "row " + std::to_string(r) + " column " + std::to_string(c) + ": background " +
                           std::to_string(client_->colors(r, c).background) + ", wanted " +
                           std::to_string(xterm.colors(r, c).background);
        return {};
    }
    std::vector<std::string> rows() override {
        while (client_->unread() > 0) client_->pump(0);  // screen writes to its own terminal too
        const std::filesystem::path copy = folder_ / "hardcopy.txt";
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        screen({"-X", "hardcopy", copy.string()});
        std::ifstream in(copy);
        std::stringstream text;
        text << in.rdbuf();
        return trimmedRows(text.str());
    }

private:
    std::string screen(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"screen", "-S", session_});
        return run(arguments, {"SCREENDIR=" + (folder_ / "sockets").string()});
    }
    std::string session_;
    std::filesystem::path folder_;
    std::unique_ptr<ProgramOnPty> client_;
};

struct Step {
    std::string keys;
    std::string text;  // shown once the keys have done their work
};

struct ProgramSteps {
    const char* binary;
    std::vector<Step> steps;
};

// The menus, a help page, a report of each program.
const ProgramSteps Programs[] = {
    {FUNDBOOK_BINARY,
     {{"", "NEST EGG FINANCIAL SUITE"},
      {"\r", "FUND MANAGEMENT"},
      {"8", "Simple Paths"},
      {"\r", "FUND MANAGEMENT"},
      {"4", "NAME OF FUNDS IN FILE"}}},
    {FINPLAN_BINARY,
     {{"", "NEST EGG FINANCIAL SUITE"},
      {"\r", "FINANCIAL CALCULATIONS"},
      {"6", "Canadian"},
      {"\r", "FINANCIAL CALCULATIONS"},
      {"5", "NET WORTH"},
      {"0", "FINANCIAL CALCULATIONS"},
      {"4N1000\r12\r36\r", "Blended Monthly Payments"}}},
};

template <typename Multiplexer>
void showsTheScreensOfTheXterm(const ProgramSteps& program) {
    SCOPED_TRACE(program.binary);
    ProgramOnPty xterm(program.binary);
    ASSERT_TRUE(xterm.started());
    // TERM as many users set it inside, and as the multiplexer sets it itself.
    const std::string terms[] = {"xterm-256color", ""};
    std::vector<std::unique_ptr<Multiplexed>> runs;
    for (const std::string& term : terms) runs.push_back(std::make_unique<Multiplexer>(program.binary, term));
    for (const Step& step : program.steps) {
        SCOPED_TRACE(step.text);
        if (!step.keys.empty()) {
            xterm.send(step.keys);
            for (auto& inside : runs) inside->send(step.keys);
        }
        ASSERT_TRUE(xterm.waitUntil([&] { return xterm.dump().find(step.text) != std::string::npos; })) << xterm.dump();
        xterm.settle();
        const std::vector<std::string> wanted = trimmedRows(xterm);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(terms[i].empty() ? "its own entry" : "TERM=" + terms[i]);
            std::vector<std::string> shown;
            std::string holes;
            const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
            bool same = false;
            while (!same && Clock::now() < deadline) {
                shown = runs[i]->rows();
                holes = runs[i]->holes(xterm);
                same = runs[i]->same(wanted, shown) && holes.empty();
                if (!same) xterm.pump(5);  // the reference has settled: this only paces the reads back
            }
            EXPECT_TRUE(same) << difference(wanted, shown) << holes;
            if (!same) return;
        }
    }
}

TEST(EndToEndMultiplexers, InsideTmuxEveryScreenIsTheXtermsScreen) {
    ASSERT_NE(run({"tmux", "-V"}), "") << "tmux is not installed (scripts/install-deps.sh installs it)";
    for (const ProgramSteps& program : Programs) showsTheScreensOfTheXterm<InTmux>(program);
}

TEST(EndToEndMultiplexers, InsideGnuScreenEveryScreenIsTheXtermsScreen) {
    ASSERT_NE(run({"screen", "-v"}), "") << "GNU screen is not installed (scripts/install-deps.sh installs it)";
    for (const ProgramSteps& program : Programs) showsTheScreensOfTheXterm<InScreen>(program);
}

}  // namespace
