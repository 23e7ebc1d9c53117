// Measures what the terminal costs.
//  1. Bytes sent for fundbook's main menu frames, through the terminal's own frame encoder.
//  2. Bytes for the screens the user meets (every menu to each of its sub-screens, a typed
//     digit, the pointer), side by side with an ncurses program drawing the same screens on
//     a pseudo-terminal of 80 x 25, and the ratio.
//  3. fundbook left at its main menu on a pseudo-terminal: CPU time, wake-ups, bytes.
//   terminal_bench [path/to/fundbook] [idle seconds]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "finplan/finplan_state.h"
#include "fundbook/calc/portfolio_file.h"
#include "fundbook/fundbook_state.h"
#include "fundbook/main_menu.h"
#include "screenkit/console/console.h"
#include "screenkit/screens/framed_menu.h"
#include "screenkit/screens/help_menu.h"
#include "screenkit/terminal/frame_encoder.h"
#include "screenkit/terminal/terminal_capabilities.h"
#include "screenkit/text/cp437.h"

namespace {

using screenkit::Screen;
namespace keys = screenkit::keys;

struct ScriptEnded {};

screenkit::TerminalCapabilities capabilitiesOf(const char* term) {
    const screenkit::TerminalLookUp found = screenkit::lookUpTerminal(term);
    return found.capabilities ? *found.capabilities : screenkit::TerminalCapabilities::unknownTerminal();
}

// What the terminal showed while the program waited for a key.
struct Shown {
    Screen screen;
    int row = 1;
    int column = 1;
    bool cursorVisible = false;
};

// Given what is shown and how many keys went before, the next key; none ends the run.
using KeySource = std::function<std::optional<std::string>(const Shown&, std::size_t)>;

KeySource script(std::vector<std::string> keys) {
    return [keys = std::move(keys)](const Shown&, std::size_t taken) -> std::optional<std::string> {
        if (taken < keys.size()) return keys[taken];
        return std::nullopt;
    };
}

// Keys from a source; every frame goes through the terminal's encoder and is counted, and
// what was shown at each key wait is kept.
class RecordingBackend : public screenkit::ConsoleBackend {
public:
    explicit RecordingBackend(KeySource keys)
        : keys_(std::move(keys)), encoder_(screenkit::FrameEncoder::Characters::Utf8, capabilitiesOf("xterm-256color")) {
        encoder_.setTerminalSize(80, 25);
    }
    std::string readKey(int) override {
        bytesBeforeRead.push_back(sinceRead_);
        sinceRead_ = 0;
        waits.push_back(shown_);
        std::optional<std::string> key = keys_(shown_, taken_);
        if (!key) throw ScriptEnded{};
        ++taken_;
        return *key;
    }
    void present(const Screen& screen, int row, int column, bool cursorVisible) override {
        shown_ = Shown{screen, row, column, cursorVisible};
        frame_.clear();
        encoder_.encode(screen, row, column, cursorVisible, frame_);
        sinceRead_ += frame_.size();
        if (!frame_.empty()) ++writes;
    }
    void bell() override { sinceRead_ += 1; }
    void printerWrite(std::string_view) override {}
    void pause(int) override {}
    void setKeys(KeySource keys) {
        keys_ = std::move(keys);
        taken_ = 0;
    }
    std::size_t takeBytes() {
        const std::size_t n = sinceRead_;
        sinceRead_ = 0;
        return n;
    }

    std::vector<std::size_t> bytesBeforeRead;
    std::vector<Shown> waits;
    int writes = 0;

private:
    KeySource keys_;
    std::size_t taken_ = 0;
    screenkit::FrameEncoder encoder_;
    std::string frame_;
    Shown shown_;
    std::size_t sinceRead_ = 0;
};

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void measureFrames() {
    RecordingBackend backend(script({"\r", keys::Down, keys::Up}));
    screenkit::Console console(backend);
    fundbook::FundbookState state(console);
    try {
        fundbook::runFundbook(state);
    } catch (const ScriptEnded&) {
    }
    const auto& b = backend.bytesBeforeRead;
    if (b.size() < 4) {
        std::printf("fundbook did not reach its main menu (%zu key reads)\n", b.size());
        return;
    }
    std::printf("Bytes sent to the terminal (fundbook):\n");
    std::printf("  title screen, first frame (full paint)   %6zu\n", b[0]);
    std::printf("  first main menu frame (after the title)  %6zu\n", b[1]);
    std::printf("  pointer moved down (ESC [ B)             %6zu\n", b[2]);
    std::printf("  pointer moved back up                    %6zu\n", b[3]);

    // The menu loop draws all 25 rows afresh: equal cells must cost nothing.
    backend.setKeys(script({}));
    backend.bytesBeforeRead.clear();
    console.clearScreen();
    console.setPrintWindow(1, 25);
    fundbook::drawMainMenu(state, 0, 0);
    try {
        screenkit::selectMenuChoice(state, fundbook::mainMenuLayout());
    } catch (const ScriptEnded&) {
    }
    std::printf("  unchanged menu redrawn whole             %6zu\n", backend.bytesBeforeRead.at(0));

    // The whole main menu painted afresh (Ctrl-L, a resize, a resume), by terminal type.
    for (const char* term : {"xterm-256color", "screen", "nestegg-unknown"}) {
        screenkit::FrameEncoder encoder(screenkit::FrameEncoder::Characters::Utf8, capabilitiesOf(term));
        encoder.setTerminalSize(80, 25);
        const Shown& menu = backend.waits.back();
        std::string bytes;
        encoder.encode(menu.screen, menu.row, menu.column, menu.cursorVisible, bytes);
        std::printf("  main menu painted whole on %-14s %6zu\n", term, bytes.size());
    }

    // A prompt written 2,000 times over itself, each time shown.
    const int writesBefore = backend.writes;
    for (int i = 0; i < 2000; ++i) {
        console.locate(25, 10);
        console.print("Press <ENTER> to Continue");
        console.present();
    }
    const std::size_t first = backend.takeBytes();
    std::printf("  same prompt written 2,000 times          %6zu (in %d writes)\n", first, backend.writes - writesBefore);
}

// ---- Side by side with ncurses ----

enum class Program { Fundbook, Finplan };

// Runs a program in this process with its sample data, in `folder`, until the keys run out;
// returns what it showed at each key wait and the bytes its frames cost before each.
RecordingBackend runProgram(Program program, KeySource keys) {
    RecordingBackend backend(std::move(keys));
    screenkit::Console console(backend);
    try {
        if (program == Program::Fundbook) {
            fundbook::FundbookState state(console);
            state.helpFolders = {std::filesystem::current_path()};
            fundbook::loadPortfolio(readBytes("SAMPLE.FLD"), state.portfolio);
            fundbook::runFundbook(state);
        } else {
            finplan::FinplanState state(console);
            state.helpFolders = {std::filesystem::current_path()};
            finplan::runFinplan(state);
        }
    } catch (const ScriptEnded&) {
    }
    return backend;
}

struct Transition {
    std::string name;
    Shown from;
    Shown to;
    std::size_t programBytes;  // what the program's own frames cost between the two key waits
    bool menuToScreen;
};

bool shows(const Shown& shown, const std::string& text) {
    for (int r = 1; r <= screenkit::ScreenRows; ++r) {
        std::string row;
        for (int c = 1; c <= screenkit::ScreenColumns; ++c) row += static_cast<char>(shown.screen.at(r, c).ch);
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

// Each menu is reached with `path` after the title screen's key; `digits` are its items.
struct MenuRoute {
    Program program;
    std::string name;
    std::vector<std::string> path;
    std::string digits;
};

std::vector<Transition> collectTransitions() {
    std::vector<Transition> transitions;
    const std::vector<MenuRoute> menus = {
        {Program::Fundbook, "fundbook main menu", {}, "123456780"},
        {Program::Fundbook, "fundbook help menu", {"8"}, "123"},
        {Program::Finplan, "finplan main menu", {}, "1234567890"},
        {Program::Finplan, "net worth menu", {"5"}, "123450"},
        {Program::Finplan, "mortgage menu", {"6"}, "123"},
    };
    for (const MenuRoute& menu : menus) {
        for (char digit : menu.digits) {
            std::vector<std::string> keys = {"\r"};
            keys.insert(keys.end(), menu.path.begin(), menu.path.end());
            keys.emplace_back(1, digit);
            const std::size_t at = keys.size() - 1;  // the key wait that takes the digit
            const RecordingBackend run = runProgram(menu.program, script(keys));
            if (run.waits.size() <= at + 1) continue;
            transitions.push_back({menu.name + " -> item " + std::string(1, digit), run.waits[at], run.waits[at + 1],
                                   run.bytesBeforeRead[at + 1], true});
        }
    }
    for (Program program : {Program::Fundbook, Program::Finplan}) {
        const RecordingBackend run = runProgram(program, script({"\r"}));
        if (run.waits.size() >= 2)
            transitions.push_back(
                {program == Program::Fundbook ? "fundbook title -> main menu" : "finplan title -> main menu",
                 run.waits[0], run.waits[1], run.bytesBeforeRead[1], false});
    }
    {
        const RecordingBackend run = runProgram(Program::Fundbook, script({"\r", keys::Down}));
        if (run.waits.size() >= 3)
            transitions.push_back({"pointer moved down", run.waits[1], run.waits[2], run.bytesBeforeRead[2], false});
    }
    {
        // The savings growth calculator's first entry field: Enter at every wait until a
        // field takes keys, then two digits.
        std::size_t fieldAt = 0;
        KeySource keys = [&fieldAt](const Shown& shown, std::size_t taken) -> std::optional<std::string> {
            if (taken == 0) return "\r";
            if (taken == 1) return "1";
            if (fieldAt == 0 && shown.cursorVisible) fieldAt = taken;
            if (fieldAt == 0) return taken < 20 ? std::optional<std::string>("\r") : std::nullopt;
            if (taken == fieldAt) return "5";
            if (taken == fieldAt + 1) return "6";
            return std::nullopt;
        };
        const RecordingBackend run = runProgram(Program::Finplan, keys);
        if (fieldAt != 0 && run.waits.size() > fieldAt + 2) {
            transitions.push_back({"first digit typed (over the entry mark)", run.waits[fieldAt],
                                   run.waits[fieldAt + 1], run.bytesBeforeRead[fieldAt + 1], false});
            transitions.push_back({"next digit typed", run.waits[fieldAt + 1], run.waits[fieldAt + 2],
                                   run.bytesBeforeRead[fieldAt + 2], false});
        }
    }
    return transitions;
}

int ansiIndex(int palette) {
    constexpr int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return order[palette & 7] + (palette >= 8 ? 8 : 0);
}

void writeScreens(const std::filesystem::path& file, const std::vector<const Shown*>& screens) {
    std::ofstream out(file);
    for (const Shown* shown : screens) {
        out << "S " << shown->row - 1 << ' ' << shown->column - 1 << ' ' << (shown->cursorVisible ? 1 : 0) << '\n';
        for (int r = 1; r <= screenkit::ScreenRows; ++r) {
            for (int c = 1; c <= screenkit::ScreenColumns; ++c) {
                const screenkit::Cell& cell = shown->screen.at(r, c);
                out << static_cast<unsigned long>(screenkit::cp437ToUnicode(cell.ch)) << ' ' << ansiIndex(cell.fg) << ' '
                    << ansiIndex(cell.bg) << ' ' << (cell.blink ? 1 : 0) << '\n';
            }
        }
    }
}

// Output of the program on `master` until it has been quiet a moment; waits up to
// `firstMs` for the first byte.
std::size_t readQuiet(int master, int firstMs) {
    std::size_t total = 0;
    int wait = firstMs;
    for (;;) {
        pollfd in{master, POLLIN, 0};
        if (::poll(&in, 1, wait) <= 0) return total;
        char buffer[8192];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) return total;
        total += static_cast<std::size_t>(n);
        wait = 60;
    }
}

// Starts `run`, which ends in an exec, in a child on a fresh pseudo-terminal of 80 x 25.
pid_t startOnPty(int& master, const std::function<void()>& run) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        run();
        ::_exit(127);
    }
    return pid;
}

// Bytes ncurses sends for each step from one screen to the next (the first: the full paint).
std::optional<std::vector<std::size_t>> ncursesSteps(const std::string& peer, const std::vector<const Shown*>& screens,
                                                     const char* term) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("nestegg-bench-screens-" + std::to_string(::getpid()));
    writeScreens(file, screens);
    int master = -1;
    const pid_t pid = startOnPty(master, [&] {
        ::setenv("TERM", term, 1);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::execl(peer.c_str(), peer.c_str(), file.c_str(), static_cast<char*>(nullptr));
    });
    if (pid < 0) return std::nullopt;
    std::vector<std::size_t> steps;
    steps.push_back(readQuiet(master, 5000));
    for (std::size_t i = 1; i < screens.size(); ++i) {
        (void)!::write(master, "n", 1);
        steps.push_back(readQuiet(master, 2000));
    }
    (void)!::write(master, "q", 1);
    readQuiet(master, 500);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    ::close(master);
    std::filesystem::remove(file);
    return steps;
}

// Ours as the programs set themselves up where `environment` says they run (inside tmux or
// GNU screen, only what the multiplexer's own entry has), ncurses with TERM as it is there.
void measureAgainstNcurses(const char* where, const screenkit::TerminalEnvironment& environment) {
    const char* term = environment.term;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nestegg-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path samples = NESTEGG_SAMPLES;
    for (const char* name : {"SAMPLE.FLD", "SAMPLE.BAL"})
        std::filesystem::copy_file(samples / name, folder / name, std::filesystem::copy_options::overwrite_existing);
    for (const char* name : {"FORTUNE.TXD", "HOWTOUSE.TXD"})
        std::filesystem::copy_file(samples.parent_path() / name, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const std::vector<Transition> transitions = collectTransitions();
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);

    // One sequence from-to-from-to... drawn by both; the even steps are the ones measured.
    std::vector<const Shown*> sequence;
    for (const Transition& t : transitions) {
        sequence.push_back(&t.from);
        sequence.push_back(&t.to);
    }
    std::vector<std::size_t> ours;
    const screenkit::TerminalLookUp found = screenkit::lookUpTerminal(environment);
    screenkit::FrameEncoder encoder(screenkit::FrameEncoder::Characters::Utf8,
                                    found.capabilities ? *found.capabilities
                                                       : screenkit::TerminalCapabilities::unknownTerminal());
    encoder.setTerminalSize(80, 25);
    for (const Shown* shown : sequence) {
        std::string bytes;
        encoder.encode(shown->screen, shown->row, shown->column, shown->cursorVisible, bytes);
        ours.push_back(bytes.size());
    }
    std::vector<std::size_t> theirs;
#ifdef NCURSES_REPLAY
    constexpr std::size_t ScreensPerRun = 64;  // what the peer holds
    for (std::size_t start = 0; start < sequence.size(); start += ScreensPerRun) {
        const std::vector<const Shown*> part(sequence.begin() + static_cast<std::ptrdiff_t>(start),
                                             sequence.begin() + static_cast<std::ptrdiff_t>(
                                                                    std::min(sequence.size(), start + ScreensPerRun)));
        const auto steps = ncursesSteps(NCURSES_REPLAY, part, term);
        if (!steps) break;
        theirs.insert(theirs.end(), steps->begin(), steps->end());
    }
#endif
    const bool peer = theirs.size() == sequence.size();
    std::printf("\nScreen to screen, bytes: ours (program's own frames) against ncurses, %s, TERM=%s\n", where, term);
    double worstMenuRatio = 0;
    std::string worstMenu;
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const Transition& t = transitions[i];
        const std::size_t step = 2 * i + 1;
        const bool printout = shows(t.to, "Do you want a printout");
        std::printf("  %-42s %5zu (%5zu)", (t.name + (printout ? " [printout question]" : "")).c_str(), ours[step],
                    t.programBytes);
        if (peer) {
            const double ratio = theirs[step] == 0 ? 0.0 : static_cast<double>(ours[step]) / static_cast<double>(theirs[step]);
            std::printf("  ncurses %5zu  ratio %.2f", theirs[step], ratio);
            if (t.menuToScreen && ratio > worstMenuRatio) {
                worstMenuRatio = ratio;
                worstMenu = t.name;
            }
        }
        std::printf("\n");
    }
    if (peer) {
        std::size_t oursTotal = 0;
        std::size_t theirsTotal = 0;
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            if (!transitions[i].menuToScreen) continue;
            oursTotal += ours[2 * i + 1];
            theirsTotal += theirs[2 * i + 1];
        }
        std::printf("  menu transitions as a whole: ours %zu, ncurses %zu, ratio %.2f\n", oursTotal, theirsTotal,
                    theirsTotal == 0 ? 0.0 : static_cast<double>(oursTotal) / static_cast<double>(theirsTotal));
    }
    if (peer) std::printf("  highest ratio of a menu to a sub-screen: %.2f (%s)\n", worstMenuRatio, worstMenu.c_str());
    else std::printf("  (the ncurses peer was not built or did not run: no comparison)\n");
}

// ---- At rest on a pseudo-terminal ----

// The CPU time a process has used, to the nanosecond the kernel keeps; -1 when unreadable.
double cpuMilliseconds(pid_t pid) {
    clockid_t clock{};
    timespec now{};
    if (::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &now) != 0) return -1;
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

long contextSwitches(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    long total = 0;
    while (std::getline(in, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            total += std::stol(line.substr(line.find(':') + 1));
    return total;
}

// Reads the program's output until `text` has appeared (or the limit passes). Only changed
// cells are sent, so a text replacing a similar one may arrive in pieces: look for a part.
bool readUntil(int master, std::string& seen, const std::string& text, int limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (seen.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        pollfd in{master, POLLIN, 0};
        if (::poll(&in, 1, 100) > 0) {
            char buffer[8192];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) return false;
            seen.append(buffer, static_cast<std::size_t>(n));
        }
    }
    return true;
}

void measureIdleCpu(const std::string& binary, int seconds) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("nestegg-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    int master = -1;
    const pid_t pid = startOnPty(master, [&] {
        if (::chdir(folder.c_str()) == 0) ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    });
    if (pid < 0) {
        std::printf("forkpty failed\n");
        return;
    }
    std::string seen;
    const bool title = readUntil(master, seen, "NEST EGG FINANCIAL SUITE", 10000);
    if (title) (void)!::write(master, "\r", 1);
    if (!title || !readUntil(master, seen, "GEMENT", 10000)) {
        std::printf("fundbook did not show its main menu on the pseudo-terminal (%s)\n", binary.c_str());
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        std::filesystem::remove_all(folder);
        return;
    }
    // The rest of the menu frame is not idle output.
    readQuiet(master, 500);
    const double cpuBefore = cpuMilliseconds(pid);
    const long switchesBefore = contextSwitches(pid);
    std::string idleOutput;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd in{master, POLLIN, 0};
        if (::poll(&in, 1, 200) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) idleOutput.append(buffer, static_cast<std::size_t>(n));
        }
    }
    const double cpu = cpuMilliseconds(pid) - cpuBefore;
    const long switches = contextSwitches(pid) - switchesBefore;
    ::kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    ::close(master);
    std::filesystem::remove_all(folder);

    const double totalMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    std::printf("\nfundbook left %d s at its main menu on a pseudo-terminal:\n", seconds);
    std::printf("  CPU time while idle      %.3f ms\n", cpu);
    std::printf("  wake-ups while idle      %ld context switches (%.1f a second)\n", switches,
                static_cast<double>(switches) / seconds);
    std::printf("  bytes sent while idle    %zu\n", idleOutput.size());
    std::printf("  CPU time of the whole run %.3f ms; exit status %d after SIGTERM\n", totalMs,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

}  // namespace

int main(int argc, char** argv) {
    std::string binary = argc > 1 ? argv[1] : std::string();
    if (binary.empty()) {
        std::error_code error;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        binary = (self.parent_path().parent_path() / "fundbook" / "fundbook").string();
    }
    binary = std::filesystem::absolute(binary).string();  // the program runs in a folder of its own
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    measureFrames();
    measureAgainstNcurses("xterm", {"xterm-256color", false, false, false});
    measureAgainstNcurses("tmux", {"xterm-256color", true, false, false});
    measureAgainstNcurses("tmux", {"tmux-256color", true, false, false});
    measureAgainstNcurses("GNU screen", {"xterm-256color", false, true, false});
    measureAgainstNcurses("GNU screen", {"screen", false, true, false});
    measureIdleCpu(binary, seconds);
    return 0;
}
