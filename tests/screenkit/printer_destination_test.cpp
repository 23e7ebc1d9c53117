/*
 * Prints through a PrinterDestination to real files and shell commands and compares the bytes that
 * arrive. The fixture gives each test a folder named after the process id and ignores SIGPIPE
 * until the test ends, then puts the earlier signal handling back. Tests write pieces, close them
 * with endJob and read the result after the last job has ended.
 */
#include "screenkit/printer_destination.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "screenkit/console.h"

namespace {

using screenkit::PrinterDestination;
using screenkit::PrinterFailure;
namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PrinterDestinationTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("nestegg-printer-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // Writing to a command that has already exited raises SIGPIPE, which by default would end
        // the whole test process. Ignored, the write fails with an error code that can become an
        // exception.
        struct sigaction ignore {};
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
    std::ofstream(file, std::ios::binary) << "earlier\r\n";
    PrinterDestination printer(file.string());
    EXPECT_FALSE(fs::exists(folder / "other"));
    printer.write("Fund \xb3 1\r\n");
    printer.write("");
    printer.endJob();
    printer.write("next\r\n");
    printer.endJob();
    // The earlier line survives, the empty write adds nothing, no separator comes between the two
    // jobs, and byte 0xB3 and the CR LF pairs pass through untranslated.
    EXPECT_EQ(contents(file), "earlier\r\nFund \xb3 1\r\nnext\r\n");
}

TEST_F(PrinterDestinationTest, UnsetMeansPrinterTxtOpenedAtTheFirstWrite) {
    const fs::path before = fs::current_path();
    // PRINTER.TXT is a relative name, so the working directory decides where it lands. It is
    // changed back before TearDown removes the folder.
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
    // The command adds a marker after its input ends, so the markers in the file count how often
    // it ran: two writes before one endJob must give one marker.
    PrinterDestination printer("|cat >> '" + jobs.string() + "'; echo '<end of job>' >> '" + jobs.string() + "'");
    ASSERT_TRUE(printer.isCommand());
    printer.write("first\r\n");
    printer.write("report\r\n");
    printer.endJob();
    printer.write("second\r\n");
    printer.endJob();
    printer.endJob();  // no job open: nothing is run
    EXPECT_EQ(contents(jobs), "first\r\nreport\r\n<end of job>\nsecond\r\n<end of job>\n");
}

TEST_F(PrinterDestinationTest, FailuresThrow) {
    PrinterDestination missingFolder((folder / "no such folder" / "lp.txt").string());
    EXPECT_THROW(missingFolder.write("x\r\n"), PrinterFailure);

    // /dev/full can be opened but refuses written data for lack of space, so write itself has to
    // notice the failure.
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

}  // namespace
