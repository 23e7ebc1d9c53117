// Measures what the terminal costs: bytes sent for fundbook's main menu frames (through
// the same frame encoder the terminal backend uses) and the CPU time of fundbook left
// at its main menu on a pseudo-terminal.
//   terminal_bench [path/to/fundbook] [idle seconds]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fundbook/fundbook_state.h"
#include "screenkit/console.h"
#include "screenkit/framed_menu.h"
#include "screenkit/frame_encoder.h"

namespace {

struct ScriptEnded {};

// Keys from a script; every frame goes through the terminal's encoder and is counted.
class CountingBackend : public screenkit::ConsoleBackend {
public:
    explicit CountingBackend(std::deque<std::string> keys) : keys_(std::move(keys)) {}
    std::string readKey(int) override {
        bytesBeforeRead.push_back(sinceRead_);
        sinceRead_ = 0;
        if (keys_.empty()) throw ScriptEnded{};
        std::string key = keys_.front();
        keys_.pop_front();
        return key;
    }
    void present(const screenkit::Screen& screen, int row, int column, bool cursorVisible) override {
        frame_.clear();
        encoder_.encode(screen, row, column, cursorVisible, frame_);
        sinceRead_ += frame_.size();
        if (!frame_.empty()) ++writes;
    }
    void bell() override { sinceRead_ += 1; }
    void printerWrite(std::string_view) override {}
    void pause(int) override {}
    void setKeys(std::deque<std::string> keys) { keys_ = std::move(keys); }
    std::size_t takeBytes() {
        const std::size_t n = sinceRead_;
        sinceRead_ = 0;
        return n;
    }

    std::vector<std::size_t> bytesBeforeRead;
    int writes = 0;

private:
    std::deque<std::string> keys_;
    screenkit::FrameEncoder encoder_;
    std::string frame_;
    std::size_t sinceRead_ = 0;
};

void measureFrames() {
    CountingBackend backend({"\r", screenkit::keys::Down, screenkit::keys::Up});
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
    backend.setKeys({});
    backend.bytesBeforeRead.clear();
    console.clearScreen();
    console.setPrintWindow(1, 25);
    screenkit::drawFundbookMainMenu(state, 0, 0);
    try {
        screenkit::selectMenuChoice(state, screenkit::fundbookMainMenu());
    } catch (const ScriptEnded&) {
    }
    std::printf("  unchanged menu redrawn whole             %6zu\n", backend.bytesBeforeRead.at(0));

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

long clockTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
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
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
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
    const long ticksBefore = clockTicks(pid);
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
    const long ticks = clockTicks(pid) - ticksBefore;
    const long switches = contextSwitches(pid) - switchesBefore;
    ::kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    ::close(master);
    std::filesystem::remove_all(folder);

    const double msPerTick = 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    const double totalMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    std::printf("fundbook left %d s at its main menu on a pseudo-terminal:\n", seconds);
    std::printf("  CPU time while idle      %.0f ms (%ld clock ticks)\n", static_cast<double>(ticks) * msPerTick, ticks);
    std::printf("  wake-ups while idle      %ld context switches\n", switches);
    std::printf("  bytes sent while idle    %zu\n", idleOutput.size());
    std::printf("  CPU time of the whole run %.1f ms; exit status %d after SIGTERM\n", totalMs,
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
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    measureFrames();
    measureIdleCpu(binary, seconds);
    return 0;
}
