// A built program on a pseudo-terminal of 80 x 25 in a folder of its own, its output
// read back through libvterm, an emulator independent of ours.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screenkit/terminal/frame_encoder.h"
#include "screenkit/terminal/terminal_setup.h"
#include "screenkit/text/cp437.h"

namespace e2e {

using Clock = std::chrono::steady_clock;
constexpr int Rows = 25;
constexpr int Columns = 80;
// What the user's shell showed before the program started; it must come back.
constexpr const char* ShellText = "user@host:~$ fundbook";

// What a program sends last when it gives back a terminal in the middle of a frame: the
// cancel, the mouse and paste modes it switched on off again, and the leave sequence.
inline std::string cancelledLeave() {
    return std::string(screenkit::FrameEncoder::CancelSequence) + std::string(screenkit::MouseOffSequence) +
           std::string(screenkit::PasteMarksOffSequence) + std::string(screenkit::FrameEncoder::LeaveSequence);
}

struct Colors {
    int foreground;  // ANSI index 0-15, -1 for the terminal's default
    int background;
    bool blink;
};

class ProgramOnPty {
public:
    // Started in a fresh folder, removed afterwards; or in `folder`, which is kept, so
    // that a second run finds what the first one saved. The locale names the character
    // set the program speaks, whatever the tests run in. `inChild` runs in the program's
    // process just before it starts (to set its environment or limits).
    ProgramOnPty(const char* binary, const std::filesystem::path& folder, const std::function<void()>& inChild)
        : ProgramOnPty(binary, folder, "C.UTF-8", inChild) {}
    explicit ProgramOnPty(const char* binary, const std::filesystem::path& folder = {}, const char* locale = "C.UTF-8",
                          const std::function<void()>& inChild = {})
        : binary_(binary), ownsFolder_(folder.empty()) {
        folder_ = ownsFolder_ ? freshFolder() : folder;
        std::filesystem::create_directories(folder_);
        winsize size{};
        size.ws_row = Rows;
        size.ws_col = Columns;
        if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        ::fcntl(master_, F_SETFD, FD_CLOEXEC);
        vt_ = vterm_new(Rows, Columns);
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
        vterm_input_write(vt_, ShellText, std::strlen(ShellText));

        pid_ = ::fork();
        if (pid_ == 0) {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);  // the crash test leaves no core file behind
            if (::chdir(folder_.c_str()) != 0 || ::login_tty(slave_) != 0) ::_exit(126);
            ::setenv("TERM", "xterm", 1);
            ::unsetenv("TMUX");  // the tests may run inside a multiplexer; the programs do not
            ::unsetenv("STY");
            ::unsetenv("LC_ALL");
            ::unsetenv("LC_CTYPE");
            ::setenv("LANG", locale, 1);
            ::setenv("NESTEGG_PRINTER", (folder_ / "printer.txt").c_str(), 1);
            if (inChild) inChild();
            ::execl(binary, binary, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~ProgramOnPty() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (vt_) vterm_free(vt_);
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
        std::error_code ignored;
        if (ownsFolder_) std::filesystem::remove_all(folder_, ignored);
    }
    ProgramOnPty(const ProgramOnPty&) = delete;
    ProgramOnPty& operator=(const ProgramOnPty&) = delete;

    static std::filesystem::path freshFolder() {
        return std::filesystem::temp_directory_path() / ("nestegg-e2e-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(Clock::now().time_since_epoch().count()));
    }

    bool started() const { return pid_ > 0 && vt_ != nullptr; }
    pid_t pid() const { return pid_; }
    const std::filesystem::path& folder() const { return folder_; }
    // What the emulator gets in place of the program's bytes (a terminal of another kind).
    void setFilter(std::function<std::string(std::string_view)> filter) { filter_ = std::move(filter); }

    // Every byte the program wrote, as it came.
    const std::string& output() const { return output_; }

    void send(const std::string& bytes) const {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Feeds what the program wrote into the emulator, waiting up to waitMs for it.
    void pump(int waitMs) {
        pollfd in{master_, POLLIN, 0};
        if (::poll(&in, 1, waitMs) <= 0) return;
        char buffer[8192];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        feed(buffer, static_cast<std::size_t>(n));
    }
    // What the program wrote, into the emulator.
    void feed(const char* buffer, std::size_t n) {
        output_.append(buffer, n);
        // libvterm 0.1 turns a UTF-8 character split between two writes into U+FFFD:
        // hold an unfinished character back until the rest of it has been read.
        carry_.append(buffer, n);
        std::size_t complete = carry_.size();
        for (std::size_t back = 1; back <= 3 && back <= carry_.size(); ++back) {
            const auto byte = static_cast<unsigned char>(carry_[carry_.size() - back]);
            if ((byte & 0xc0) == 0x80) continue;  // a continuation byte: look further back
            const std::size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
            if (length > back) complete = carry_.size() - back;
            break;
        }
        if (filter_) {
            const std::string filtered = filter_(std::string_view(carry_.data(), complete));
            vterm_input_write(vt_, filtered.data(), filtered.size());
        } else {
            vterm_input_write(vt_, carry_.data(), complete);
        }
        carry_.erase(0, complete);
    }

    // Waits until the condition holds on the emulated screen, up to a generous limit.
    bool waitUntil(const std::function<bool()>& condition, int limitMs = 10000) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        while (!condition()) {
            if (Clock::now() >= deadline) return false;
            pump(50);
        }
        return true;
    }
    bool waitForRow(int row, const std::string& start, int limitMs = 10000) {
        return waitUntil([&] { return this->row(row).rfind(start, 0) == 0; }, limitMs);
    }
    bool waitForText(int row, const std::string& part, int limitMs = 10000) {
        return waitUntil([&] { return this->row(row).find(part) != std::string::npos; }, limitMs);
    }

    // Both programs open with the title screen; Enter leads to the main menu, whose
    // title box shows `menuTitle`.
    bool pastTitle(const std::string& menuTitle) {
        if (!waitForText(3, "NEST EGG FINANCIAL SUITE")) return false;
        send("\r");
        return waitForText(3, menuTitle);
    }

    // One row of the emulated screen as UTF-8, rows counted from 1.
    std::string row(int r) const {
        std::string text;
        for (int c = 0; c < Columns; ++c) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen_, VTermPos{r - 1, c}, &cell);
            screenkit::appendUtf8(text, cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
        }
        return text;
    }
    std::string dump() const {
        std::string text;
        for (int r = 1; r <= Rows; ++r) text += row(r) + "\n";
        return text;
    }
    // The character a cell shows, a blank for an empty one.
    char32_t glyph(int r, int c) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
        return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    }
    Colors colors(int r, int c) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
        auto index = [](const VTermColor& color) { return VTERM_COLOR_IS_INDEXED(&color) && !VTERM_COLOR_IS_DEFAULT_FG(&color) && !VTERM_COLOR_IS_DEFAULT_BG(&color) ? color.indexed.idx : -1; };
        return {index(cell.fg), index(cell.bg), cell.attrs.blink != 0};
    }
    bool rowBlinks(int r) const {
        for (int c = 1; c <= Columns; ++c)
            if (colors(r, c).blink) return true;
        return false;
    }

    // The exit status once the program ended (as waitpid gives it), reading its last output;
    // with `reading` false, a terminal that has stopped reading: nothing is read meanwhile.
    std::optional<int> waitForExit(int limitMs = 10000, bool reading = true) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                endedAt_ = Clock::now();
                while (readWaiting()) {
                }
                return status;
            }
            if (Clock::now() >= deadline) return std::nullopt;
            if (reading) pump(50);
            else ::usleep(1000);
        }
    }

    // Bytes sent that the program has not read yet.
    int pendingInput() const {
        int n = 0;
        ::ioctl(slave_, FIONREAD, &n);
        return n;
    }
    // Bytes the program wrote that have not been read yet.
    int unread() const {
        int n = 0;
        ::ioctl(master_, FIONREAD, &n);
        return n;
    }
    // A terminal paused from its side (as with Scroll Lock): while paused it takes no byte
    // at all, so a frame being written stays cut off however the program is scheduled.
    void pauseOutput(bool paused) const { ::tcflow(slave_, paused ? TCOOFF : TCOON); }

    // Every byte the program has written so far, to the terminal or elsewhere.
    long written() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/io");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("wchar:", 0) == 0) return std::stol(line.substr(6));
        return -1;
    }
    // "" where /proc/PID/wchan names the poll function a process sleeps in, as
    // waitUntilBlockedWriting needs; else why it cannot tell (another kernel, or one that
    // hides kernel addresses), for the test to skip with.
    static std::string whyWaitsCannotBeSeen() {
        static const std::string why = [] () -> std::string {
            int ends[2];
            if (::pipe(ends) != 0) return "no pipe for the probe";
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(ends[1]);
                pollfd in{ends[0], POLLIN, 0};
                ::poll(&in, 1, -1);
                ::_exit(0);
            }
            ::close(ends[0]);
            const std::string proc = "/proc/" + std::to_string(child);
            std::string waitingIn;
            bool asleep = false;
            for (int i = 0; i < 500 && !asleep; ++i) {
                ::usleep(10000);
                std::ifstream stat(proc + "/stat");
                std::string line;
                std::getline(stat, line);
                const std::size_t end = line.rfind(')');
                asleep = end != std::string::npos && line.compare(end, 4, ") S ") == 0;
                std::ifstream(proc + "/wchan") >> waitingIn;
            }
            ::close(ends[1]);
            ::waitpid(child, nullptr, 0);
            if (!asleep) return "a probe process never showed as asleep in " + proc + "/stat";
            if (waitingIn.find("poll") == std::string::npos)
                return "/proc/PID/wchan shows \"" + waitingIn + "\" for a process asleep in poll(), not a poll "
                       "function: where the program waits cannot be seen on this kernel";
            return {};
        }();
        return why;
    }

    // Waits, reading nothing, until the program has written at least `atLeast` bytes
    // since `mark` (written()), filled the terminal (the 4 KB the reading side holds are
    // full, so nothing more can move) and sleeps in a poll without writing any more: with
    // work still to do, that is the wait for the terminal to take the rest of a frame.
    bool waitUntilBlockedWriting(long mark, long atLeast, int limitMs = 10000) const {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        // Where the kernel shows the system call: a poll for the terminal to take output.
        while (sleepsIn()) {
            if (sleepsIn() == Sleep::Output && written() - mark >= atLeast && unread() >= 4095) return true;
            if (Clock::now() >= deadline) return false;
            ::usleep(200);
        }
        int calm = 0;
        long last = -1;
        while (Clock::now() < deadline) {
            ::usleep(50000);
            std::ifstream in("/proc/" + std::to_string(pid_) + "/wchan");
            std::string waitingIn;
            in >> waitingIn;
            const long now = written();
            const bool stuck = now - mark >= atLeast && now == last && unread() >= 4095 &&
                               waitingIn.find("poll") != std::string::npos;
            calm = stuck ? calm + 1 : 0;
            last = now;
            if (calm >= 3) return true;
        }
        return false;
    }

    // Waits until the program sleeps in a poll, writing nothing, a few looks in a row: it
    // has finished its work on the last key and waits for the next one.
    bool waitUntilAsleepInPoll(int limitMs = 10000) {
        if (sleepsIn()) return settle(limitMs);
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        int calm = 0;
        long last = -1;
        while (Clock::now() < deadline) {
            pump(20);
            std::ifstream in("/proc/" + std::to_string(pid_) + "/wchan");
            std::string waitingIn;
            in >> waitingIn;
            const long now = written();
            calm = now == last && waitingIn.find("poll") != std::string::npos ? calm + 1 : 0;
            last = now;
            if (calm >= 3) return true;
        }
        return false;
    }

    // Waits, reading nothing, until the program itself (not what `inChild` ran before it)
    // has put the terminal in raw mode: it is setting the screen up.
    bool waitForRawMode(int limitMs = 10000) const {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        const std::filesystem::path program = std::filesystem::canonical(binary_);
        const std::filesystem::path running = "/proc/" + std::to_string(pid_) + "/exe";
        std::error_code ec;
        while ((mode().c_lflag & ICANON) != 0 || std::filesystem::read_symlink(running, ec) != program) {
            if (Clock::now() >= deadline) return false;
            ::usleep(10000);
        }
        return true;
    }

    // When waitForExit saw the program end.
    Clock::time_point endedAt() const { return endedAt_; }

    // Reads output until the program has done all it had to do: every key sent has been
    // read, it sleeps waiting for input with no time limit (not for the terminal to take
    // more output, nor for a time-out), and all it wrote has been read; or it has ended.
    // So what follows is not mixed into the middle of a frame. False after `limitMs`.
    // Where the kernel does not show the program's system call, as before: a moment of quiet.
    bool settle(int limitMs = 10000) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            while (unread() > 0) pump(0);
            const std::optional<Sleep> sleep = sleepsIn();
            if (!sleep) return settleByQuiet();
            // A read that finds nothing first waits for what the kernel still has on its
            // way from the program's side of the terminal to this one.
            if (*sleep == Sleep::Input && pendingInput() == 0 && !readWaiting()) return true;
            if (Clock::now() >= deadline) return false;
            pump(1);
        }
    }
    // Sends Ctrl-L, which every screen takes as "paint the whole screen again", and waits
    // for that paint and the program to settle: every key sent before it has then been
    // taken and acted on, so a check that something did not happen cannot pass early.
    bool sendMarker(int limitMs = 10000) {
        const std::size_t mark = output_.size();
        send("\x0c");
        return waitUntil([&] { return output_.find("\x1b[2J", mark) != std::string::npos; }, limitMs) &&
               settle(limitMs);
    }
    // Waits, reading nothing, until the program can do no more: it has read every key sent
    // and sleeps waiting for more, or it sleeps waiting for the terminal to take more
    // output. Where the kernel does not show the program's system call, as before: three
    // seconds.
    bool waitUntilKeysTakenOrStalled(int limitMs = 10000) const {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            const std::optional<Sleep> sleep = sleepsIn();
            if (!sleep) {
                ::usleep(3000000);
                return true;
            }
            if (*sleep == Sleep::Output || (*sleep == Sleep::Input && pendingInput() == 0)) return true;
            if (Clock::now() >= deadline) return false;
            ::usleep(200);
        }
    }
    // Line noise or another program writing over the screen.
    void scribble(const std::string& bytes) {
        settle();
        const std::string shown = filter_ ? filter_(bytes) : bytes;
        vterm_input_write(vt_, shown.data(), shown.size());
    }
    void resize(unsigned short columns, unsigned short rows) const {
        winsize size{};
        size.ws_col = columns;
        size.ws_row = rows;
        ::ioctl(master_, TIOCSWINSZ, &size);  // the program gets SIGWINCH
    }

    // The terminal's mode as the program left it (the parent holds the terminal open).
    termios mode() const {
        termios t{};
        ::tcgetattr(slave_, &t);
        return t;
    }

private:
    // What the program sleeps in, as its system call shows: a wait for input alone with no
    // time limit (a read, or a poll without a time-out whose descriptors all wait for
    // reading), a poll that waits for the terminal to take output, or something else
    // (running, or a wait with a time-out); nothing when the kernel does not say. A
    // program that has ended counts as waiting for input: nothing more will come.
    enum class Sleep { Input, Output, Other };
    std::optional<Sleep> sleepsIn() const {
        const std::string proc = "/proc/" + std::to_string(pid_);
        std::ifstream stat(proc + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t end = line.rfind(')');
        if (exited_ || (end != std::string::npos && line.compare(end, 4, ") Z ") == 0)) return Sleep::Input;
        std::ifstream call(proc + "/syscall");
        std::string first;
        if (!(call >> first)) return std::nullopt;
        if (first == "running") return Sleep::Other;
        unsigned long long argument[3] = {};
        for (auto& a : argument) call >> std::hex >> a;
        const long number = std::strtol(first.c_str(), nullptr, 10);
        if (number == 0) return Sleep::Input;  // read
        const bool poll = number == 7 && static_cast<int>(argument[2]) == -1;
        const bool ppoll = number == 271 && argument[2] == 0;
        if (!poll && !ppoll) return Sleep::Other;
        std::vector<pollfd> fds(std::min<unsigned long long>(argument[1], 16));
        const int memory = ::open((proc + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
        if (memory < 0) return std::nullopt;
        const auto size = static_cast<ssize_t>(fds.size() * sizeof(pollfd));
        const bool read = ::pread(memory, fds.data(), static_cast<std::size_t>(size), static_cast<off_t>(argument[0])) == size;
        ::close(memory);
        if (!read) return std::nullopt;
        for (const pollfd& fd : fds)
            if ((fd.events & POLLOUT) != 0) return Sleep::Output;
        return Sleep::Input;
    }
    // Reads what is there without waiting for more; false when there was nothing.
    bool readWaiting() {
        const int flags = ::fcntl(master_, F_GETFL);
        ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
        char buffer[8192];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        ::fcntl(master_, F_SETFL, flags);
        if (n <= 0) return false;
        feed(buffer, static_cast<std::size_t>(n));
        return true;
    }
    bool settleByQuiet() {
        for (;;) {
            pollfd in{master_, POLLIN, 0};
            if (::poll(&in, 1, 150) <= 0) return true;
            pump(0);
        }
    }

    const char* binary_;
    bool ownsFolder_;
    std::filesystem::path folder_;
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    Clock::time_point endedAt_{};
    std::string carry_;
    std::string output_;
    std::function<std::string(std::string_view)> filter_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
};

}  // namespace e2e
