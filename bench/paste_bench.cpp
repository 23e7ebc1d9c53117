// Measures what a paste into a number field costs: the real terminal backend on a
// pseudo-terminal, the paste written to it as a terminal sends it (with the paste marks, or
// without them as a terminal that does not mark pastes), then the user's Enter; the time
// from the first byte to the field's return, its CPU time, and the bytes sent to the
// terminal meanwhile (the frames, and the one after the Enter).
//   paste_bench [rounds]
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "finplan/finplan_state.h"
#include "screenkit/console/console.h"
#include "screenkit/screens/number_field.h"
#include "screenkit/terminal/terminal_backend.h"
#include "screenkit/terminal/terminal_capabilities.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Digits after a point: a figure that fits in single precision however long it is.
std::string digits(std::size_t count) {
    std::string text = "0.";
    for (std::size_t i = 2; i < count; ++i) text += static_cast<char>('1' + i % 9);
    return text;
}

struct Result {
    double wallMs;
    double cpuMs;
    std::size_t bytes;
};

int main2(int rounds) {
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        std::printf("openpty failed\n");
        return 1;
    }
    // The terminal's side: everything the program writes is taken at once.
    std::atomic<bool> done{false};
    std::thread reader([&] {
        std::vector<char> buffer(65536);
        while (!done) {
            pollfd in{master, POLLIN, 0};
            if (::poll(&in, 1, 20) <= 0) continue;
            (void)!::read(master, buffer.data(), buffer.size());
        }
    });

    screenkit::TerminalBackend backend(slave, slave, screenkit::PrinterDestination("/dev/null"));
    screenkit::TerminalSetUp setUp;
    setUp.bracketedPaste = true;
    const screenkit::TerminalLookUp terminal = screenkit::lookUpTerminal("xterm-256color");
    if (terminal.capabilities) setUp.capabilities = *terminal.capabilities;
    backend.enter(setUp);
    {
        screenkit::Console console(backend);
        finplan::FinplanState state(console);
        console.clearScreen();
        console.locate(5, 39);
        console.present();

        std::printf("A paste into a number field (start column 39), the real terminal backend on a pty:\n");
        std::printf("  %-8s %-9s %10s %10s %10s   (median of %d)\n", "digits", "marks", "wall ms", "CPU ms",
                    "bytes", rounds);
        std::vector<std::pair<std::size_t, double>> medians;
        for (const bool marked : {true, false}) {
            for (const std::size_t count : {1000u, 4000u, 10000u, 40000u}) {
                std::vector<Result> results;
                for (int round = 0; round < rounds; ++round) {
                    const std::string text = digits(count);
                    const std::string bytes =
                        (marked ? "\x1b[200~" + text + "\x1b[201~" : text) + "\r";
                    const std::size_t bytesBefore = backend.bytesWritten();
                    console.locate(5, 39);
                    const Clock::time_point start = Clock::now();
                    const double cpuStart = cpuMs();
                    std::thread writer([&] {
                        for (std::size_t at = 0; at < bytes.size();) {
                            const ssize_t n = ::write(master, bytes.data() + at, bytes.size() - at);
                            if (n > 0) at += static_cast<std::size_t>(n);
                        }
                    });
                    const float value = screenkit::readNumberField(state);
                    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    const double cpu = cpuMs() - cpuStart;
                    writer.join();
                    console.present();
                    if (!(value > 0.3f && value < 0.4f)) std::printf("  unexpected figure %g\n", double(value));
                    results.push_back({wall, cpu, backend.bytesWritten() - bytesBefore});
                    console.clearScreen();
                }
                std::sort(results.begin(), results.end(), [](const Result& a, const Result& b) { return a.wallMs < b.wallMs; });
                const Result& median = results[results.size() / 2];
                std::printf("  %-8zu %-9s %10.2f %10.2f %10zu\n", count, marked ? "marked" : "unmarked", median.wallMs,
                            median.cpuMs, median.bytes);
                if (marked) medians.emplace_back(count, median.wallMs);
            }
        }
        const auto at = [&](std::size_t count) {
            for (const auto& [n, ms] : medians)
                if (n == count) return ms;
            return 0.0;
        };
        std::printf("  40,000 against 4,000 digits (marked): %.1f times the time\n", at(40000) / at(4000));
    }
    backend.leave();
    done = true;
    reader.join();
    ::close(master);
    ::close(slave);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return main2(argc > 1 ? std::max(1, std::atoi(argv[1])) : 9); }
