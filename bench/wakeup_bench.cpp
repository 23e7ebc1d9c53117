// Measures what the programs cost while nobody types: wake-ups per second at a menu, an
// entry field, a "Press <ENTER>" pause and an editor, each program on a pseudo-terminal of
// its own; then what a paste of 10,000 characters that an entry field refuses sends back.
// Wake-ups are the child's context switches read from /proc/PID/status, write calls from
// /proc/PID/io: no tracer is attached, so the program runs as it would for a user.
//   wakeup_bench [folder with fundbook/ and finplan/, or the build folder] [seconds] [ncurses peer]
// The optional peer (ncurses-replay, given a screens file of one blank screen) is measured
// at rest the same way, for comparison.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

long statusField(pid_t pid, const std::string& file, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return -1;
}

struct Counters {
    long voluntary;
    long involuntary;
    long writeCalls;
};

Counters countersOf(pid_t pid) {
    return {statusField(pid, "status", "voluntary_ctxt_switches"), statusField(pid, "status", "nonvoluntary_ctxt_switches"),
            statusField(pid, "io", "syscw")};
}

// One program on a pseudo-terminal of 80 x 25, in a folder of its own.
class Session {
public:
    explicit Session(const std::vector<std::string>& command) {
        folder_ = fs::temp_directory_path() /
                  ("nestegg-wakeup-" + std::to_string(::getpid()) + "-" + std::to_string(Clock::now().time_since_epoch().count()));
        fs::create_directories(folder_);
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (::chdir(folder_.c_str()) != 0) ::_exit(126);
            ::setenv("TERM", "xterm", 1);
            std::vector<char*> argv;
            for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        if (master_ >= 0) ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~Session() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
            while (::waitpid(pid_, &status, WNOHANG) == 0) {
                if (Clock::now() >= deadline) {
                    ::kill(pid_, SIGKILL);
                    ::waitpid(pid_, &status, 0);
                    break;
                }
                drain(20);
            }
        }
        if (master_ >= 0) ::close(master_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool started() const { return pid_ > 0 && master_ >= 0; }
    pid_t pid() const { return pid_; }
    const fs::path& folder() const { return folder_; }

    // Reads what arrives within waitMs; returns the bytes read.
    std::size_t drain(int waitMs) {
        pollfd in{master_, POLLIN, 0};
        if (::poll(&in, 1, waitMs) <= 0) return 0;
        std::size_t total = 0;
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            seen_.append(buffer, static_cast<std::size_t>(n));
            total += static_cast<std::size_t>(n);
        }
        return total;
    }
    // Waits until `text` has been sent since the last mark (frames send only changed cells,
    // so look for a part that changes whole).
    bool waitFor(const std::string& text, int limitMs = 10000) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        while (seen_.find(text, mark_) == std::string::npos) {
            if (Clock::now() >= deadline) return false;
            drain(50);
        }
        mark_ = seen_.size();
        return true;
    }
    // Reads until the program has sent nothing for quietMs.
    void settle(int quietMs = 500) {
        while (drain(quietMs) > 0) {
        }
        mark_ = seen_.size();
    }
    // As fast as the terminal takes them, as a terminal pasting does; what the program
    // writes meanwhile is read, so that it can go on.
    void send(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            pollfd both{master_, POLLIN | POLLOUT, 0};
            ::poll(&both, 1, 1000);
            if ((both.revents & POLLIN) != 0) drain(0);
        }
    }
    const std::string& seen() const { return seen_; }

private:
    fs::path folder_;
    int master_ = -1;
    pid_t pid_ = -1;
    std::string seen_;
    std::size_t mark_ = 0;
};

struct Rest {
    double voluntaryPerSecond;
    double involuntaryPerSecond;
    std::size_t bytes;
};

// Counts what the program does while it waits, drained of output but sent nothing.
Rest measureRest(Session& session, int seconds) {
    session.settle();
    const Counters before = countersOf(session.pid());
    std::size_t bytes = 0;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) bytes += session.drain(200);
    const Counters after = countersOf(session.pid());
    return {static_cast<double>(after.voluntary - before.voluntary) / seconds,
            static_cast<double>(after.involuntary - before.involuntary) / seconds, bytes};
}

void report(const char* place, const Rest& rest) {
    std::printf("  %-34s %8.1f %12.1f %10zu\n", place, rest.voluntaryPerSecond, rest.involuntaryPerSecond, rest.bytes);
}

void failed(const char* what, const Session& session) {
    const std::string& seen = session.seen();
    std::printf("  %-34s did not come (%zu bytes seen)\n", what, seen.size());
}

bool pastTitle(Session& session, const char* menuPart) {
    if (!session.waitFor("NEST EGG FINANCIAL SUITE")) return false;
    session.send("\r");
    return session.waitFor(menuPart);
}

void measureAtRest(const fs::path& fundbook, const fs::path& finplan, int seconds) {
    std::printf("Wake-ups per second at rest (%d s each):\n", seconds);
    std::printf("  %-34s %8s %12s %10s\n", "place", "voluntary", "involuntary", "bytes sent");
    {
        Session s({fundbook.string()});
        if (s.started() && pastTitle(s, "Load a File from Disk")) report("fundbook main menu", measureRest(s, seconds));
        else failed("fundbook main menu", s);
    }
    {
        Session s({finplan.string()});
        // Item 3: the sample screen, then Enter: the first entry field.
        if (s.started() && pastTitle(s, "Savings Growth Calculator") && (s.send("3"), s.waitFor("Cost of investment")) &&
            (s.send("\r"), s.waitFor("?")))
            report("finplan entry field", measureRest(s, seconds));
        else failed("finplan entry field", s);
    }
    {
        Session s({fundbook.string()});
        // Item 7 with no records: "No Records to Sort" and the Enter prompt.
        if (s.started() && pastTitle(s, "Load a File from Disk") && (s.send("7"), s.waitFor("No Records to Sort")))
            report("fundbook \"Press <ENTER>\" pause", measureRest(s, seconds));
        else failed("fundbook \"Press <ENTER>\" pause", s);
    }
    {
        Session s({fundbook.string()});
        if (s.started() && pastTitle(s, "Load a File from Disk") && (s.send("5"), s.waitFor("NAME OF FUND")))
            report("fundbook record editor", measureRest(s, seconds));
        else failed("fundbook record editor", s);
    }
}

void measurePeerAtRest(const fs::path& peer, int seconds) {
    const fs::path screens = fs::temp_directory_path() / ("nestegg-wakeup-screens-" + std::to_string(::getpid()));
    {
        std::ofstream out(screens);
        out << "S 0 0 0\n";
        for (int i = 0; i < 2000; ++i) out << "32 7 0 0\n";
    }
    Session s({peer.string(), screens.string()});
    s.drain(1000);
    if (s.started()) report("ncurses peer, one screen", measureRest(s, seconds));
    fs::remove(screens);
}

// 10,000 letters typed at once into finplan's first entry field, which refuses each with a bell.
void measurePaste(const fs::path& finplan) {
    Session s({finplan.string()});
    if (!s.started() || !pastTitle(s, "Savings Growth Calculator") || (s.send("3"), !s.waitFor("Cost of investment")) ||
        (s.send("\r"), !s.waitFor("?"))) {
        failed("paste into finplan's entry field", s);
        return;
    }
    s.settle();
    const std::size_t before = s.seen().size();
    const Counters countersBefore = countersOf(s.pid());
    s.send(std::string(10000, 'x'));
    s.settle(1000);
    const Counters countersAfter = countersOf(s.pid());
    const std::string sent = s.seen().substr(before);
    const auto bells = std::count(sent.begin(), sent.end(), '\a');
    std::printf("A paste of 10,000 refused characters into finplan's entry field:\n");
    std::printf("  bytes sent %zu, of them bells %td, in %ld write calls\n", sent.size(), bells,
                countersAfter.writeCalls - countersBefore.writeCalls);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path folder;
    if (argc > 1) {
        folder = fs::absolute(argv[1]);
    } else {
        std::error_code error;
        folder = fs::read_symlink("/proc/self/exe", error).parent_path().parent_path();
    }
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const fs::path fundbook = folder / "fundbook" / "fundbook";
    const fs::path finplan = folder / "finplan" / "finplan";
    if (!fs::exists(fundbook) || !fs::exists(finplan)) {
        std::printf("no fundbook/fundbook and finplan/finplan under %s\n", folder.c_str());
        return 1;
    }
    ::signal(SIGPIPE, SIG_IGN);
    measureAtRest(fundbook, finplan, seconds);
    if (argc > 3) measurePeerAtRest(fs::absolute(argv[3]), seconds);
    measurePaste(finplan);
    return 0;
}
