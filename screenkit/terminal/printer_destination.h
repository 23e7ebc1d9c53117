// Where printed reports go: a file or device (lines appended), or a spooler command
// that receives each report as one job. Set by NESTEGG_PRINTER; unset, "PRINTER.TXT".
#pragma once

#include <sys/types.h>

#include <chrono>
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
    // Told true once one write or end of a job has waited NoticeAfterMs, false when it is done.
    using WaitNotice = std::function<void(bool waiting)>;
    void setWaitNotice(WaitNotice notice) { notice_ = std::move(notice); }
    static constexpr int NoticeAfterMs = 500;
    // What cannot be waited for (a FIFO without its reader, a device that cannot be polled,
    // a spooler's end where the kernel gives no descriptor for it) is tried again after
    // pauses that grow from 1 ms to this: a quick printer costs no noticeable time, a slow
    // one at most two tries a second.
    static constexpr int LongestRetryMs = 500;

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
    // Nobody chose the destination: printouts go to DefaultFile.
    bool isDefault() const { return default_; }

private:
    using Clock = std::chrono::steady_clock;
    // One write or end of a job: from its start the notice is due, and it is taken back at its end.
    class Operation {
    public:
        explicit Operation(PrinterDestination& printer);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        PrinterDestination& printer_;
    };
    bool wait(int fd, short events, int timeoutMs);
    bool waitWithoutNotice(int fd, short events, int timeoutMs);
    // The one back-off: waits the next pause (never past `deadline`) and lengthens it;
    // false once the deadline has come.
    bool pauseBeforeRetry(int& pauseMs, Clock::time_point deadline);
    Clock::time_point patienceFromNow() const;
    std::string patienceText() const;
    void openDevice();
    void startSpooler();
    void reapFinished();
    void endSpoolerJob();
    // Up to the first line of what the spooler wrote on its standard error.
    void readSpoolerMessage();
    // Gives the spooler's message, or `otherwise` when it said nothing.
    [[noreturn]] void fail(std::string otherwise);

    std::string path_;
    std::string command_;
    int patienceMs_;
    bool default_ = false;
    int fd_ = -1;         // the open file or device, or our end of the spooler's pipe
    pid_t spooler_ = -1;  // the spooler of the open job
    int spoolerErrors_ = -1;        // our end of the pipe on the spooler's standard error
    std::string spoolerMessage_;    // its first line, as far as it has come
    bool messageComplete_ = false;  // the line has ended, or is as long as it may be
    std::vector<pid_t> leftRunning_;  // spoolers that had not ended when let go
    Wait wait_;
    WaitNotice notice_;
    Clock::time_point operationStart_{};
    bool noticeShown_ = false;
};

}  // namespace screenkit
