/*
 * Runs PrinterDestination against real files, a device, a FIFO and shell commands, inside a
 * temporary folder made for the test. The destination string selects the kind: a leading "|" makes
 * the rest a shell command run once per job, an empty string means PRINTER.TXT in the current
 * folder, and otherwise it is a path. The first write opens a job and endJob closes it, and a
 * PrinterFailure may come out of either call.
 */
#include "screenkit/terminal/printer_destination.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "screenkit/console/console.h"

namespace {

using screenkit::PrinterDestination;
using screenkit::PrinterFailure;
namespace fs = std::filesystem;

// Binary mode keeps "\r\n" as it is. A file that can't be opened reads as empty. On a FIFO this
// blocks until a writer opens it and returns only when the writing end is closed, which the FIFO
// test relies on.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PrinterDestinationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("nestegg-printer-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        struct sigaction ignore {};
        // Writing to a pipe whose reader has gone then fails with EPIPE, instead of a signal
        // ending the whole test program.
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &savedPipe);  // as the terminal backend does
    }
    void TearDown() override {
        ::sigaction(SIGPIPE, &savedPipe, nullptr);
        fs::remove_all(folder);
    }
    fs::path folder;
    struct sigaction savedPipe {};
};

TEST_F(PrinterDestinationTest, FileGetsBytesAppendedUnchanged) {
    const fs::path file = folder / "lp.txt";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the printer appends to it.
    std::ofstream(file, std::ios::binary) << "earlier\r\n";
    PrinterDestination printer(file.string());
    EXPECT_FALSE(fs::exists(folder / "other"));
    printer.write("Fund \xb3 1\r\n");
    printer.write("");
    printer.endJob();
    // A second job on the same path must add to the file, not truncate what the first one wrote.
    printer.write("next\r\n");
    printer.endJob();
    EXPECT_EQ(contents(file), "earlier\r\nFund \xb3 1\r\nnext\r\n");
}

TEST_F(PrinterDestinationTest, UnsetMeansPrinterTxtOpenedAtTheFirstWrite) {
    const fs::path before = fs::current_path();
    // The default name is relative, so the process moves into the test folder for a while. It
    // moves back before the check, which uses the full path.
    fs::current_path(folder);
    {
        PrinterDestination printer("");
        EXPECT_FALSE(fs::exists("PRINTER.TXT")) << "nothing is created before something is printed";
        printer.write("line\r\n");
        printer.endJob();
    }
    fs::current_path(before);
    EXPECT_EQ(contents(folder / "PRINTER.TXT"), "line\r\n");
}

TEST_F(PrinterDestinationTest, EachReportIsOneSpoolerJob) {
    const fs::path jobs = folder / "jobs.txt";
    // The command's cat ends when endJob closes its input, and only then is the marker written.
    // The markers therefore count how often the command ran and show which writes shared a run.
    PrinterDestination printer("|cat >> '" + jobs.string() + "'; echo '<end of job>' >> '" + jobs.string() + "'");
    ASSERT_TRUE(printer.isCommand());
    printer.write("first\r\n");
    printer.write("report\r\n");
    printer.endJob();
    printer.write("second\r\n");
    printer.endJob();
    printer.endJob();  // no job open: nothing is run
    // Read straight after endJob, so this holds only if endJob waits for the command to finish.
    EXPECT_EQ(contents(jobs), "first\r\nreport\r\n<end of job>\nsecond\r\n<end of job>\n");
}

TEST_F(PrinterDestinationTest, FailuresThrow) {
    PrinterDestination missingFolder((folder / "no such folder" / "lp.txt").string());
    EXPECT_THROW(missingFolder.write("x\r\n"), PrinterFailure);

    // On Linux this device opens normally but refuses data with "no space left", so the failure
    // has to come from the write itself.
    PrinterDestination device("/dev/full");
    EXPECT_THROW(device.write("x\r\n"), PrinterFailure);

    // A spooler that refuses the job (non-zero status) is a failure, wherever it shows.
    PrinterDestination refusing("|cat >/dev/null; exit 3");
    bool failed = false;
    try {
        refusing.write("x\r\n");
        refusing.endJob();
    } catch (const PrinterFailure&) {
        failed = true;
    }
    EXPECT_TRUE(failed);

    // The next job after a failure starts afresh.
    const fs::path file = folder / "after.txt";
    PrinterDestination recovering("|cat > '" + file.string() + "'");
    recovering.write("ok\r\n");
    recovering.endJob();
    EXPECT_EQ(contents(file), "ok\r\n");
}

TEST_F(PrinterDestinationTest, FifoOpensWhenItsReaderComes) {
    const fs::path fifo = folder / "lp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nobody reads: after the patience the printer does not answer.
    PrinterDestination unread(fifo.string(), 200);
    EXPECT_THROW(unread.write("x\r\n"), PrinterFailure);

    // A reader that comes a moment later gets the job.
    std::string received;
    // Opens the FIFO 100 ms late, well inside the 5000 ms of patience below. Its read ends when
    // endJob closes the writing end, so the join has to come after endJob.
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        received = contents(fifo);
    });
    PrinterDestination printer(fifo.string(), 5000);
    printer.write("Fund \xb3 1\r\n");
    printer.endJob();
    reader.join();
    EXPECT_EQ(received, "Fund \xb3 1\r\n");
}

TEST_F(PrinterDestinationTest, HungSpoolerIsLeftRunningAndCountsAsNotAnswering) {
    const struct {
        const char* what;
        const char* script;
        // A megabyte is far more than a pipe holds by default, so a spooler that never reads
        // blocks the write. The 100 bytes of the other case fit, which moves the wait to endJob.
        std::size_t bytes;
    } cases[] = {
        {"reads nothing", "exec sleep 60", 1 << 20},                // the pipe fills
        {"never ends", "cat >/dev/null; exec sleep 60", 100},       // takes the job, never ends
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path pidFile = folder / "spooler.pid";
        // The shell notes its own process id, and exec later puts sleep in its place under the
        // same id, so the file names the process that hangs.
        PrinterDestination printer("|echo $$ > '" + pidFile.string() + "'; " + c.script, 200);
        // Each wait goes through the wait given, which sees how long it may last.
        int waits = 0;
        printer.setWait([&](int fd, short events, int timeoutMs) {
            ++waits;
            EXPECT_LE(timeoutMs, 200);
            pollfd device{fd, events, 0};
            return ::poll(&device, 1, timeoutMs) > 0;
        });
        bool failed = false;
        try {
            printer.write(std::string(c.bytes, 'x'));
            printer.endJob();
        } catch (const PrinterFailure&) {
            failed = true;
        }
        EXPECT_TRUE(failed);
        EXPECT_GT(waits, 0);
        pid_t pid = 0;
        std::ifstream(pidFile) >> pid;
        // An unreadable file leaves 0, and kill with 0 would signal the test's own process group.
        ASSERT_GT(pid, 0);
        // Signal 0 delivers nothing and only asks whether the process exists.
        EXPECT_EQ(::kill(pid, 0), 0) << "left running, not waited for";
        ::kill(pid, SIGKILL);
    }
}

}  // namespace
