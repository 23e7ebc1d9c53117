// The one write loop: how each policy ends on a descriptor that has no room, one that
// fails, and a wait that a signal cuts short.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

#include "screenkit/files/descriptor_write.h"

namespace {

using screenkit::WritePolicy;
using screenkit::WriteResult;
using screenkit::writeWhole;
using namespace std::chrono_literals;

// A pipe whose writing end does not block; nothing reads it unless a test does.
struct Pipe {
    // -1 marks an end that is not open, which the destructor skips. A test that closes an end
    // itself must set it back to -1.
    int read = -1;
    int write = -1;
    Pipe() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        read = ends[0];
        write = ends[1];
        ::fcntl(write, F_SETFL, O_NONBLOCK);
    }
    ~Pipe() {
        if (read >= 0) ::close(read);
        if (write >= 0) ::close(write);
    }
    std::size_t capacity() const { return static_cast<std::size_t>(::fcntl(write, F_GETPIPE_SZ)); }
    // Empties the pipe and returns the byte count. The reading end is made non-blocking first,
    // since the writing end is still open and a blocking read on the empty pipe would hang. It
    // stays non-blocking afterwards.
    std::size_t drain() const {
        char buffer[65536];
        std::size_t total = 0;
        ssize_t n;
        ::fcntl(read, F_SETFL, O_NONBLOCK);
        while ((n = ::read(read, buffer, sizeof buffer)) > 0) total += static_cast<std::size_t>(n);
        return total;
    }
};

// Turns an end into words, so a failed comparison prints "timed out" rather than a raw enum value.
const char* endName(WriteResult::End end) {
    switch (end) {
    case WriteResult::End::Whole: return "whole";
    case WriteResult::End::Failed: return "failed";
    case WriteResult::End::TimedOut: return "timed out";
    case WriteResult::End::GaveUp: return "gave up";
    }
    return "?";
}

TEST(DescriptorWrite, APipeWithoutRoomEndsAsThePolicySays) {
    struct Case {
        const char* what;
        // Built from the case's own pipe, because the last policy has to drain the very pipe being
        // written.
        std::function<WritePolicy(const Pipe&)> policy;
        WriteResult::End end;
        bool allTaken;
    };
    const Case cases[] = {
        {"a deadline of zero gives up at the first write without room", [](const Pipe&) { return WritePolicy::within(0ms); },
         WriteResult::End::TimedOut, false},
        {"a deadline passes while nobody reads", [](const Pipe&) { return WritePolicy::within(20ms); },
         WriteResult::End::TimedOut, false},
        {"a wait that gives up", [](const Pipe&) { return WritePolicy::servingSignals([] { return false; }); },
         WriteResult::End::GaveUp, false},
        {"a wait that makes room", [](const Pipe& pipe) { return WritePolicy::servingSignals([&pipe] { return pipe.drain() > 0; }); },
         WriteResult::End::Whole, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Pipe pipe;
        ASSERT_GE(pipe.write, 0);
        // Three fills and one byte more, so the draining case must make room three times. With a
        // capacity of 65536 that is 196609 bytes.
        const std::string bytes(pipe.capacity() * 3 + 1, 'x');
        const WriteResult result = writeWhole(pipe.write, bytes, c.policy(pipe));
        EXPECT_STREQ(endName(result.end), endName(c.end));
        // Nobody reads in the cases that stop early, so exactly one pipeful was taken. Running out
        // of time or giving up also leaves the error at 0.
        EXPECT_EQ(result.written, c.allTaken ? bytes.size() : pipe.capacity());
        EXPECT_EQ(result.error, 0);
    }
}

TEST(DescriptorWrite, AWaitThatThrowsEndsTheWrite) {
    const Pipe pipe;
    // One byte more than fits, so the write has to call the wait, whose exception must come out of
    // writeWhole.
    const std::string bytes(pipe.capacity() + 1, 'x');
    EXPECT_THROW(writeWhole(pipe.write, bytes, WritePolicy::servingSignals([]() -> bool { throw std::runtime_error("stop"); })),
                 std::runtime_error);
}

TEST(DescriptorWrite, BlockingWaitsForTheReader) {
    const Pipe pipe;
    const std::string bytes(pipe.capacity() * 4, 'x');
    std::size_t read = 0;
    // Stops by count, not at end of file: the writing end stays open until the Pipe is destroyed,
    // so no end of file would come.
    std::thread reader([&] {
        char buffer[4096];
        ssize_t n;
        while (read < bytes.size() && (n = ::read(pipe.read, buffer, sizeof buffer)) > 0) read += static_cast<std::size_t>(n);
    });
    const WriteResult result = writeWhole(pipe.write, bytes, WritePolicy::blocking());
    // The join comes before the count is compared, as the reader thread writes it without a lock.
    reader.join();
    EXPECT_TRUE(result.whole());
    EXPECT_EQ(result.written, bytes.size());
    EXPECT_EQ(read, bytes.size());
}

TEST(DescriptorWrite, ADescriptorThatMayBlockIsWrittenAByteAtATimeWithinItsTime) {
    const Pipe pipe;
    ::fcntl(pipe.write, F_SETFL, 0);  // blocking, as standard error is
    const std::string fits(100, 'x');
    EXPECT_TRUE(writeWhole(pipe.write, fits, WritePolicy::byteByByteWithin(1000ms)).whole());
    // Checks the bytes and also empties the pipe, so that the fill below starts from nothing.
    EXPECT_EQ(pipe.drain(), fits.size());
    // Full, and nobody reads: no write blocks, the time runs out.
    ::fcntl(pipe.write, F_SETFL, O_NONBLOCK);
    // Filled while non-blocking, with a deadline of zero: on a blocking descriptor a write beyond
    // the room left would sleep.
    EXPECT_EQ(writeWhole(pipe.write, std::string(pipe.capacity(), 'x'), WritePolicy::within(0ms)).written, pipe.capacity());
    ::fcntl(pipe.write, F_SETFL, 0);
    const WriteResult full = writeWhole(pipe.write, fits, WritePolicy::byteByByteWithin(50ms));
    EXPECT_STREQ(endName(full.end), "timed out");
    EXPECT_EQ(full.written, 0u);
}

// SIGPIPE is ignored first; otherwise writing to the pipe without a reader would kill the process
// instead of returning EPIPE.
TEST(DescriptorWrite, AFailingDescriptorEndsWithItsError) {
    ::signal(SIGPIPE, SIG_IGN);
    struct Case {
        const char* what;
        std::function<int()> open;
        int error;
    };
    Pipe unread;
    ::close(unread.read);
    // Keeps the destructor from closing that number a second time, when it may already belong to
    // another open file.
    unread.read = -1;
    const Case cases[] = {
        {"a full disk", [] { return ::open("/dev/full", O_WRONLY | O_CLOEXEC); }, ENOSPC},
        {"a pipe nobody will read", [&] { return ::dup(unread.write); }, EPIPE},
        {"a closed descriptor", [] { return -1; }, EBADF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = c.open();
        // An error must end the write at once under either policy; the deadline must not turn it
        // into a time-out.
        for (const WritePolicy& policy : {WritePolicy::blocking(), WritePolicy::within(1000ms)}) {
            const WriteResult result = writeWhole(fd, "abc", policy);
            EXPECT_EQ(result.end, WriteResult::End::Failed);
            EXPECT_EQ(result.error, c.error);
            EXPECT_EQ(result.written, 0u);
        }
        if (fd >= 0) ::close(fd);
    }
}

// Does nothing, but has to be installed: the default action of SIGALRM would end the process.
extern "C" void interrupted(int) {}

TEST(DescriptorWrite, ASignalDuringTheDeadlineWaitIsNoTimeOut) {
    struct sigaction action {};
    action.sa_handler = interrupted;  // no SA_RESTART: the wait is cut short with EINTR
    sigemptyset(&action.sa_mask);
    struct sigaction old {};
    ::sigaction(SIGALRM, &action, &old);
    const Pipe pipe;
    const std::string bytes(pipe.capacity() + 1, 'x');
    // The signal comes while the write waits; room comes only after it.
    const itimerval soon{{0, 0}, {0, 50000}};
    ::setitimer(ITIMER_REAL, &soon, nullptr);
    // The alarm fires once after 50 ms and the reader makes room at 300 ms, so the interrupted
    // wait has to be taken up again.
    std::thread reader([&] {
        std::this_thread::sleep_for(300ms);
        char buffer[4096];
        (void)::read(pipe.read, buffer, sizeof buffer);
    });
    // The deadline is far beyond the 300 ms, so a time-out here could only be the signal mistaken
    // for one.
    const WriteResult result = writeWhole(pipe.write, bytes, WritePolicy::within(60s));
    reader.join();
    ::sigaction(SIGALRM, &old, nullptr);
    EXPECT_STREQ(endName(result.end), "whole");
    EXPECT_EQ(result.written, bytes.size());
}

// Set by the handler in the writing thread and polled by the reader thread, hence atomic.
std::atomic<bool> writeInterrupted{false};
extern "C" void interruptingWrite(int) { writeInterrupted = true; }

// A blocking write cut short by a signal before it took a byte fails with EINTR: the loop
// writes again. The signal is sent once the writer sleeps in the full pipe's write, and
// room is made only after its handler ran, that is after the write came back.
TEST(DescriptorWrite, AWriteCutShortByASignalIsWrittenAgain) {
    struct sigaction action {};
    action.sa_handler = interruptingWrite;  // no SA_RESTART: the write returns EINTR
    sigemptyset(&action.sa_mask);
    struct sigaction old {};
    ::sigaction(SIGUSR1, &action, &old);
    const Pipe pipe;
    const std::size_t full = pipe.capacity();
    // Fills the pipe to the last byte while it is still non-blocking, so the blocking write below
    // sleeps before taking anything.
    ASSERT_EQ(writeWhole(pipe.write, std::string(full, 'x'), WritePolicy::within(0ms)).written, full);
    ::fcntl(pipe.write, F_SETFL, 0);
    // Taken in the test's own thread, so the signal goes to the thread that writes and not to the
    // reader.
    const pthread_t writer = ::pthread_self();
    const std::string task = "/proc/self/task/" + std::to_string(::gettid()) + "/stat";
    std::thread reader([&] {
        const auto sleeping = [&task] {
            std::ifstream in(task);
            const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The state letter follows the command name, which is in parentheses and may itself
            // contain one, so the last is searched for. In "7 (a)b) S" it is at 6, and the letter
            // at 6 + 2 = 8.
            const std::size_t end = stat.rfind(')');
            // A short or empty read counts as not sleeping, and the caller looks again.
            return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'S';
        };
        while (!sleeping()) std::this_thread::yield();
        ::pthread_kill(writer, SIGUSR1);
        while (!writeInterrupted) std::this_thread::yield();
        // Reading stops once the filler is out, which leaves "abc" in the pipe for the final drain
        // to count.
        std::size_t read = 0;
        char buffer[4096];
        ssize_t n;
        while (read < full && (n = ::read(pipe.read, buffer, sizeof buffer)) > 0) read += static_cast<std::size_t>(n);
    });
    const WriteResult result = writeWhole(pipe.write, "abc", WritePolicy::blocking());
    reader.join();
    ::sigaction(SIGUSR1, &old, nullptr);
    EXPECT_STREQ(endName(result.end), "whole");
    EXPECT_EQ(result.written, 3u);
    // Exactly three bytes show that the repeated write neither lost nor doubled any.
    EXPECT_EQ(pipe.drain(), 3u);
}

}  // namespace
