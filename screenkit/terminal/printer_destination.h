// Where printed reports go: a file or device (lines appended), or a spooler command
// that receives each report as one job. Set by NESTEGG_PRINTER; unset, "PRINTER.TXT".
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace screenkit {

class PrinterDestination {
public:
    static constexpr const char* DefaultFile = "PRINTER.TXT";
    // How long a printer may take nothing, or a spooler may take to end its job, before it
    // counts as not answering.
    static constexpr int DefaultPatienceMs = 15000;
    // Waits up to timeoutMs for `events` on fd (fd < 0: lets the time pass); true when fd is
    // ready. The terminal backend's wait also serves the program's signals, and a stop
    // request throws out of it.
    using Wait = std::function<bool(int fd, short events, int timeoutMs)>;

    // `setting` as in NESTEGG_PRINTER: a path, or "|command"; empty means DefaultFile.
    explicit PrinterDestination(std::string setting, int patienceMs = DefaultPatienceMs);
    // The destination named by the environment.
    static PrinterDestination fromEnvironment();
    ~PrinterDestination();
    PrinterDestination(const PrinterDestination&) = delete;
    PrinterDestination& operator=(const PrinterDestination&) = delete;
    PrinterDestination(PrinterDestination&& other) noexcept;
    PrinterDestination& operator=(PrinterDestination&&) = delete;

    // Unset, the destination waits with a plain poll.
    void setWait(Wait wait) { wait_ = std::move(wait); }

    // Sends the bytes unchanged; opens the destination on the first write of a job.
    // Never blocks for longer than the patience: a device that opens or takes bytes only
    // later, or a spooler that stops reading, is waited for through the Wait.
    // Throws PrinterFailure.
    void write(std::string_view bytes);
    // Ends the job: the file is closed, the spooler's pipe closed and its status checked.
    // A spooler that has not ended within the patience is left running, and this throws.
    // Throws PrinterFailure.
    void endJob();
    // Lets an open job go without waiting for anything: a file is closed, a spooler gets
    // the end of its input and is left to finish by itself.
    void release();

    bool isCommand() const { return !command_.empty(); }

private:
    bool wait(int fd, short events, int timeoutMs);
    void openDevice();
    void startSpooler();
    void reapFinished();

    std::string path_;
    std::string command_;
    int patienceMs_;
    int fd_ = -1;         // the open file or device, or our end of the spooler's pipe
    pid_t spooler_ = -1;  // the spooler of the open job
    std::vector<pid_t> leftRunning_;  // spoolers that had not ended when let go
    Wait wait_;
};

}  // namespace screenkit
