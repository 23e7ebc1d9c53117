// Stopping fundbook from outside with a portfolio never saved: the terminal comes back,
// the portfolio is in RESCUE.FLD, and standard error says so.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "fundbook/portfolio_file.h"
#include "screenkit/cp437.h"

namespace {

using Clock = std::chrono::steady_clock;

// fundbook on a pseudo-terminal in a folder of its own; what it writes is kept raw and
// also shown on an emulated screen.
class FundbookOnPty {
public:
    FundbookOnPty() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("nestegg-rescue-" + std::to_string(::getpid()) + "-" +
                   std::to_string(Clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(folder_);
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        ::fcntl(master_, F_SETFD, FD_CLOEXEC);
        vt_ = vterm_new(25, 80);
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::chdir(folder_.c_str()) != 0 || ::login_tty(slave_) != 0) ::_exit(126);
            ::setenv("TERM", "xterm", 1);
            ::execl(FUNDBOOK_BINARY, FUNDBOOK_BINARY, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~FundbookOnPty() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (vt_) vterm_free(vt_);
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    FundbookOnPty(const FundbookOnPty&) = delete;
    FundbookOnPty& operator=(const FundbookOnPty&) = delete;

    bool started() const { return pid_ > 0 && vt_ != nullptr; }
    pid_t pid() const { return pid_; }
    const std::filesystem::path& folder() const { return folder_; }
    const std::string& output() const { return output_; }

    void send(const std::string& bytes) const {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void pump(int waitMs) {
        pollfd in{master_, POLLIN, 0};
        if (::poll(&in, 1, waitMs) <= 0) return;
        char buffer[8192];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        output_.append(buffer, static_cast<std::size_t>(n));
        vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
    }
    std::string row(int r) const {
        std::string text;
        for (int c = 0; c < 80; ++c) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen_, VTermPos{r - 1, c}, &cell);
            screenkit::appendUtf8(text, cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
        }
        return text;
    }
    std::string dump() const {
        std::string text;
        for (int r = 1; r <= 25; ++r) text += row(r) + "\n";
        return text;
    }
    bool waitForText(int r, const std::string& part, int limitMs = 10000) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        while (row(r).find(part) == std::string::npos) {
            if (Clock::now() >= deadline) return false;
            pump(50);
        }
        return true;
    }
    std::optional<int> waitForExit(int limitMs = 10000) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                for (int i = 0; i < 5; ++i) pump(20);
                return status;
            }
            if (Clock::now() >= deadline) return std::nullopt;
            pump(50);
        }
    }
    termios mode() const {
        termios t{};
        ::tcgetattr(slave_, &t);
        return t;
    }

private:
    std::filesystem::path folder_;
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string output_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
};

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Title, main menu item 4, A)dd and a name: the fund list then shows the new fund.
void addFund(FundbookOnPty& program, const std::string& name) {
    ASSERT_TRUE(program.waitForText(3, "NEST EGG FINANCIAL SUITE")) << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    program.send("4");
    ASSERT_TRUE(program.waitForText(21, "A)dd")) << program.dump();
    program.send("A");
    ASSERT_TRUE(program.waitForText(23, "Type Name of New Fund")) << program.dump();
    program.send(name + "\r");
    ASSERT_TRUE(program.waitForText(5, "..." + name)) << program.dump();
}

TEST(EndToEndRescue, StoppedWithAnUnsavedFundWritesRescueFld) {
    for (const int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(sig));
        FundbookOnPty program;
        ASSERT_TRUE(program.started());
        // A file of that name is someone else's: the copy goes beside it.
        if (sig == SIGHUP) std::ofstream(program.folder() / "RESCUE.FLD") << "kept";
        addFund(program, "GROWTH A");

        ::kill(program.pid(), sig);
        const std::optional<int> status = program.waitForExit();
        ASSERT_TRUE(status) << program.dump();
        ASSERT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 128 + sig);

        const termios mode = program.mode();
        EXPECT_NE(mode.c_lflag & ECHO, 0u) << "echo is back";
        EXPECT_NE(mode.c_lflag & ICANON, 0u) << "line editing is back";

        const std::string name = sig == SIGHUP ? "RESCUE1.FLD" : "RESCUE.FLD";
        const std::filesystem::path rescue = program.folder() / name;
        ASSERT_TRUE(std::filesystem::exists(rescue));
        auto portfolio = std::make_unique<fundbook::Portfolio>();
        ASSERT_TRUE(fundbook::loadPortfolio(readBytes(rescue), *portfolio));
        ASSERT_EQ(portfolio->funds(), 1);
        EXPECT_EQ(portfolio->fund(1).name, "GROWTH A");
        if (sig == SIGHUP) {
            EXPECT_EQ(readBytes(program.folder() / "RESCUE.FLD"), "kept");
        }

        // Said after the terminal was given back: past the last leaving of the alternate screen.
        const std::string& out = program.output();
        const std::size_t left = out.rfind("\x1b[?1049l");
        const std::size_t said = out.find("a rescue copy is in " + rescue.string());
        ASSERT_NE(said, std::string::npos) << out.substr(out.size() > 400 ? out.size() - 400 : 0);
        EXPECT_TRUE(left == std::string::npos || said > left);
    }
}

TEST(EndToEndRescue, NothingChangedNothingWritten) {
    FundbookOnPty program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForText(3, "NEST EGG FINANCIAL SUITE")) << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    ::kill(program.pid(), SIGTERM);
    const std::optional<int> status = program.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGTERM);
    EXPECT_TRUE(std::filesystem::is_empty(program.folder()));
    EXPECT_EQ(program.output().find("rescue"), std::string::npos);
}

}  // namespace
