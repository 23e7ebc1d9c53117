// Measures what the terminal costs.
//  1. Bytes sent for fundbook's main menu frames, through the terminal's own frame encoder.
//  2. Bytes for the screens the user meets (every menu to each of its sub-screens, a typed
//     digit, the pointer), side by side with an ncurses program drawing the same screens on
//     a pseudo-terminal of 80 x 25, and the ratio.
//  3. fundbook left at its main menu on a pseudo-terminal: CPU time, wake-ups, bytes.
//  4. The record editor on a portfolio of 1,000 records, on a pseudo-terminal: the CPU a
//     key costs that changes nothing and one that corrects a record, the time from a key
//     to the last byte of its frame, and peak memory at the title and in the editor; each
//     side by side with the ncurses program and, given --against, an older fundbook.
//   terminal_bench [path/to/fundbook] [idle seconds] [--against path/to/older/fundbook]
//                  [--keys N] [--changes N] [--editor-only]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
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
#include <memory>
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


// ---- The record editor on 1,000 records, on a pseudo-terminal ----

using Clock = std::chrono::steady_clock;

// A portfolio of 1,000 purchases in one fund, each at its own price, so that the pointer
// moving from one record to the next changes the screen.
std::string thousandRecords() {
    auto portfolio = std::make_unique<fundbook::Portfolio>();
    portfolio->fundCount = 1;
    portfolio->fund(1) = {"GROWTH FUND", " 1"};
    portfolio->recordCount = fundbook::MaxRecords;
    for (int r = 1; r <= fundbook::MaxRecords; ++r)
        portfolio->record(r) = {1, 10.0f + static_cast<float>(r), 100, 0, 0, 1000.0f + 100.0f * static_cast<float>(r),
                                "B", "92 02 02"};
    return fundbook::savePortfolio(*portfolio);
}

// A program running on a pseudo-terminal of 80 x 25 in a folder of its own, its output
// read as it comes.
class PtyRun {
public:
    PtyRun(const std::string& binary, const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
        pid_ = startOnPty(master_, [&] {
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("LC_ALL", "C.UTF-8", 1);
            if (::chdir(folder.c_str()) != 0) return;
            std::vector<char*> argv{const_cast<char*>(binary.c_str())};
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(binary.c_str(), argv.data());
        });
        // The program's side too, to see the keys it has not read yet.
        if (pid_ > 0) slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~PtyRun() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    PtyRun(const PtyRun&) = delete;
    PtyRun& operator=(const PtyRun&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    void send(std::string_view bytes) {
        seen_.clear();
        lastByte_.reset();
        (void)!::write(master_, bytes.data(), bytes.size());
    }
    // Reads until `text` has come since the last send.
    bool waitFor(const std::string& text, int limitMs = 10000) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        while (seen_.find(text) == std::string::npos) {
            if (Clock::now() >= deadline || !readSome(100)) return false;
        }
        return true;
    }
    // Reads until the program, having written since the last send, sits waiting for
    // input again; gives the moment its last byte came, or nothing after `limitMs`.
    std::optional<Clock::time_point> readUntilWaiting(int limitMs = 10000) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            const std::size_t before = seen_.size();
            if (!readSome(lastByte_ ? 0 : 1)) return std::nullopt;
            if (seen_.size() != before) continue;
            // Every key read, blocked in a wait for input, and everything it wrote read (a
            // read that finds nothing waits for what is still on its way): its frame is whole.
            if (lastByte_ && waitsForInput() && keysUnread() == 0) {
                if (!readWaiting()) return lastByte_;
                continue;
            }
            if (Clock::now() >= deadline) return std::nullopt;
            if (lastByte_) ::usleep(50);
        }
    }
    double cpuMs() const { return cpuMilliseconds(pid_); }
    // The most memory the process has had resident, in kB.
    long peakRssKb() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
        return -1;
    }

private:
    // In a system call that waits for input with no time limit: read, or poll, select
    // and their kin without a time-out (a timed pause is no wait for a key).
    bool waitsForInput() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/syscall");
        long number = -1;
        if (!(in >> number)) return false;  // "running"
        unsigned long long argument[6] = {};
        for (auto& a : argument) in >> std::hex >> a;
        switch (number) {
            case 0: return true;                                          // read
            case 7: case 232: return static_cast<int>(argument[2]) == -1;  // poll, epoll_wait
            case 281: return static_cast<int>(argument[3]) == -1;          // epoll_pwait
            case 271: return argument[2] == 0;                            // ppoll
            case 23: case 270: return argument[4] == 0;                   // select, pselect6
            default: return false;
        }
    }

    int keysUnread() const {
        int n = 0;
        if (slave_ >= 0) ::ioctl(slave_, FIONREAD, &n);
        return n;
    }
    bool readWaiting() {
        const int flags = ::fcntl(master_, F_GETFL);
        ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
        char buffer[8192];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        ::fcntl(master_, F_SETFL, flags);
        if (n <= 0) return false;
        lastByte_ = Clock::now();
        seen_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    // What has come within `waitMs`, appended; false when the terminal is gone.
    bool readSome(int waitMs) {
        pollfd in{master_, POLLIN, 0};
        if (::poll(&in, 1, waitMs) <= 0) return true;
        char buffer[8192];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        lastByte_ = Clock::now();
        seen_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    int slave_ = -1;
    std::string seen_;
    std::optional<Clock::time_point> lastByte_;
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2;
}

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

double ratio(double ours, double theirs) { return theirs > 0 ? ours / theirs : 0.0; }

// One program taking keys side by side with the others: each key goes to each program in
// turn, so that all of them meet the same machine.
struct Subject {
    std::string name;
    std::unique_ptr<PtyRun> run;
    bool isFundbook = true;
    long titleRssKb = -1;
    long editorRssKb = -1;
    std::vector<double> unchangedUs;  // CPU of each key
    std::vector<double> changingUs;
    std::vector<std::vector<double>> latencyUs;  // per round, key to last byte
    bool failed = false;

    // The keys, then the wait for what they make it write; a text it must show first.
    bool step(const std::string& typed, const std::string& text = {}) {
        if (failed) return false;
        if (!typed.empty()) run->send(typed);
        if ((text.empty() || run->waitFor(text)) && run->readUntilWaiting()) return true;
        std::printf("  (%s: no %s after \"%s\")\n", name.c_str(), text.empty() ? "frame" : ("\"" + text + "\"").c_str(),
                    typed.c_str());
        failed = true;
        return false;
    }
    // The CPU `typed` costs, in µs, once its frames are written; negative on a failure.
    double cpuOf(const std::string& typed) {
        const double before = run->cpuMs();
        if (!step(typed)) return -1;
        return (run->cpuMs() - before) * 1000.0;
    }
};

// fundbook from its title to the record editor on the 1,000 records in `folder`.
std::unique_ptr<Subject> startFundbook(const std::string& name, const std::string& binary,
                                       const std::filesystem::path& folder) {
    auto subject = std::make_unique<Subject>();
    subject->name = name;
    subject->run = std::make_unique<PtyRun>(binary, std::vector<std::string>{}, folder);
    if (!subject->run->started() || !subject->step("", "NEST EGG FINANCIAL SUITE")) return nullptr;
    subject->titleRssKb = subject->run->peakRssKb();
    if (!subject->step("\r", "GEMENT") || !subject->step("1", "Type the name") || !subject->step("BIG\r", "1000") ||
        !subject->step("5", "Select the letter"))
        return nullptr;
    return subject;
}

// The ncurses program showing the same screens: the title, then the editor's records 1
// and 2 in turn, one more at each key.
std::unique_ptr<Subject> startPeer(const std::string& peer, const std::filesystem::path& folder) {
    RecordingBackend backend(script({"\r", "5", keys::Down}));
    {
        screenkit::Console console(backend);
        auto state = std::make_unique<fundbook::FundbookState>(console);
        if (!fundbook::loadPortfolio(thousandRecords(), state->portfolio)) return nullptr;
        state->storedPortfolio = state->portfolio;
        try {
            fundbook::runFundbook(*state);
        } catch (const ScriptEnded&) {
        }
    }
    if (backend.waits.size() < 4) return nullptr;
    writeScreens(folder / "title.screens", {&backend.waits[0]});
    writeScreens(folder / "editor.screens", {&backend.waits[2], &backend.waits[3]});
    auto subject = std::make_unique<Subject>();
    subject->name = "ncurses";
    subject->isFundbook = false;
    {
        subject->run = std::make_unique<PtyRun>(peer, std::vector<std::string>{(folder / "title.screens").string()}, folder);
        if (!subject->run->started() || !subject->step("")) return nullptr;
        subject->titleRssKb = subject->run->peakRssKb();
    }
    subject->run = std::make_unique<PtyRun>(peer, std::vector<std::string>{(folder / "editor.screens").string()}, folder);
    if (!subject->run->started() || !subject->step("")) return nullptr;
    subject->editorRssKb = subject->run->peakRssKb();
    return subject;
}

void measureEditorKeys(const std::string& binary, const std::string& older, int keys, int changes) {
    std::printf("\nThe record editor on 1,000 records, on a pseudo-terminal; each key to each program in turn:\n");
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nestegg-bench-editor-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Removed {
        std::filesystem::path folder;
        ~Removed() { std::filesystem::remove_all(folder); }
    } removed{folder};
    { std::ofstream(folder / "BIG.FLD", std::ios::binary) << thousandRecords(); }

    std::vector<std::unique_ptr<Subject>> subjects;
    subjects.push_back(startFundbook("fundbook", binary, folder));
    if (!subjects.back()) {
        std::printf("  fundbook did not reach its record editor (%s)\n", binary.c_str());
        return;
    }
    if (!older.empty()) {
        subjects.push_back(startFundbook("older fundbook", older, folder));
        if (!subjects.back()) {
            std::printf("  the older fundbook did not reach its record editor (%s)\n", older.c_str());
            subjects.pop_back();
        }
    }
#ifdef NCURSES_REPLAY
    subjects.push_back(startPeer(NCURSES_REPLAY, folder));
    if (!subjects.back()) {
        std::printf("  the ncurses peer did not run\n");
        subjects.pop_back();
    }
#endif
    for (auto& s : subjects)
        if (s->isFundbook) s->editorRssKb = s->run->peakRssKb();

    // Keys that change nothing: the pointer from record 1 to 2 and back, as the terminal
    // sends the arrows.
    const auto downUp = [](int k) { return std::string(k % 2 == 0 ? "\x1b[B" : "\x1b[A"); };
    for (int k = 0; k < keys; ++k)
        for (auto& s : subjects)
            if (s->isFundbook) s->unchangedUs.push_back(s->cpuOf(downUp(k)));
    // Keys that change a record: C)orrect, Enter past the entry samples, C)hange the type,
    // and the new letter, which stores the record; then "Instruction carried out" stays a
    // second, and the form comes back. The letter's CPU is the change's.
    for (int c = 0; c < changes; ++c)
        for (auto& s : subjects)
            if (s->isFundbook && s->step("C") && s->step("\r") && s->step("C"))
                s->changingUs.push_back(s->cpuOf(c % 2 == 0 ? "D" : "B"));
    // Each correction stored its letter: the record shows the last one.
    for (auto& s : subjects)
        if (s->isFundbook && changes > 0 && !s->step("\x0c", changes % 2 == 1 ? "Div" : "Bought"))
            std::printf("  (%s: the corrections did not change the record)\n", s->name.c_str());
    for (auto& s : subjects)
        if (s->isFundbook) s->editorRssKb = std::max(s->editorRssKb, s->run->peakRssKb());

    // Key to the last byte of its frame: 5 rounds of 200 keys.
    constexpr int Rounds = 5;
    constexpr int RoundKeys = 200;
    for (auto& s : subjects) s->latencyUs.resize(Rounds);
    for (int round = 0; round < Rounds; ++round)
        for (int k = 0; k < RoundKeys; ++k)
            for (auto& s : subjects) {
                if (s->failed) continue;
                const Clock::time_point sent = Clock::now();
                s->run->send(s->isFundbook ? downUp(k) : "n");
                const auto last = s->run->readUntilWaiting();
                if (!last) {
                    s->failed = true;
                    continue;
                }
                s->latencyUs[static_cast<std::size_t>(round)].push_back(
                    std::chrono::duration<double, std::micro>(*last - sent).count());
            }

    for (auto& s : subjects)
        if (s->failed) std::printf("  (%s stopped taking keys: its figures are partial)\n", s->name.c_str());
    const Subject& ours = *subjects.front();
    const Subject* old = nullptr;
    const Subject* peer = nullptr;
    for (auto& s : subjects) {
        if (s.get() != &ours && s->isFundbook) old = s.get();
        if (!s->isFundbook) peer = s.get();
    }
    std::printf("  CPU per key, median (mean), over %d keys that change nothing and %d that correct a record:\n", keys,
                changes);
    const auto cpuLine = [&](const char* what, std::vector<double> Subject::*figures) {
        std::printf("    %-24s fundbook %7.1f (%7.1f) us", what, median(ours.*figures), mean(ours.*figures));
        if (old)
            std::printf("   older %7.1f (%7.1f) us   ratio %.2f (%.2f)", median(old->*figures), mean(old->*figures),
                        ratio(median(ours.*figures), median(old->*figures)),
                        ratio(mean(ours.*figures), mean(old->*figures)));
        std::printf("\n");
    };
    cpuLine("a key that changes nothing", &Subject::unchangedUs);
    cpuLine("a key that corrects", &Subject::changingUs);
    std::printf("  Key to the last byte of its frame, median over %d rounds of %d keys (each round's median):\n", Rounds,
                RoundKeys);
    for (auto& s : subjects) {
        std::vector<double> all;
        std::printf("    %-16s", s->name.c_str());
        std::vector<double> rounds;
        for (const auto& round : s->latencyUs) {
            all.insert(all.end(), round.begin(), round.end());
            rounds.push_back(median(round));
        }
        std::printf(" %7.1f us (", median(all));
        for (std::size_t r = 0; r < rounds.size(); ++r) std::printf("%s%.1f", r == 0 ? "" : " ", rounds[r]);
        std::printf(")");
        if (peer && s.get() != peer) {
            std::vector<double> theirs;
            for (const auto& round : peer->latencyUs) theirs.insert(theirs.end(), round.begin(), round.end());
            std::printf("   against ncurses %.2f", ratio(median(all), median(theirs)));
        }
        std::printf("\n");
    }
    std::printf("  Peak resident memory (VmHWM):\n");
    for (auto& s : subjects) {
        std::printf("    %-16s at the title %6ld kB, in the editor %6ld kB", s->name.c_str(), s->titleRssKb,
                    s->editorRssKb);
        if (peer && s.get() != peer)
            std::printf("   against ncurses %.2f and %.2f",
                        ratio(static_cast<double>(s->titleRssKb), static_cast<double>(peer->titleRssKb)),
                        ratio(static_cast<double>(s->editorRssKb), static_cast<double>(peer->editorRssKb)));
        std::printf("\n");
    }
    if (!peer) std::printf("  (the ncurses peer was not built or did not run: no comparison)\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::string older;
    int keys = 2000;
    int changes = 20;
    bool editorOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--against" && i + 1 < argc) older = std::filesystem::absolute(argv[++i]).string();
        else if (argument == "--keys" && i + 1 < argc) keys = std::max(2, std::atoi(argv[++i]));
        else if (argument == "--changes" && i + 1 < argc) changes = std::max(0, std::atoi(argv[++i]));
        else if (argument == "--editor-only") editorOnly = true;
        else positional.push_back(argument);
    }
    std::string binary = !positional.empty() ? positional[0] : std::string();
    if (binary.empty()) {
        std::error_code error;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        binary = (self.parent_path().parent_path() / "fundbook" / "fundbook").string();
    }
    binary = std::filesystem::absolute(binary).string();  // the program runs in a folder of its own
    const int seconds = positional.size() > 1 ? std::max(1, std::atoi(positional[1].c_str())) : 10;
    if (!editorOnly) {
        measureFrames();
        measureAgainstNcurses("xterm", {"xterm-256color", false, false, false});
        measureAgainstNcurses("tmux", {"xterm-256color", true, false, false});
        measureAgainstNcurses("tmux", {"tmux-256color", true, false, false});
        measureAgainstNcurses("GNU screen", {"xterm-256color", false, true, false});
        measureAgainstNcurses("GNU screen", {"screen", false, true, false});
        measureIdleCpu(binary, seconds);
    }
    measureEditorKeys(binary, older, keys, changes);
    return 0;
}
