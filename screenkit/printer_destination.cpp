/*
 * Sends print bytes either to a file, appended, or to the standard input of a shell command, as
 * the setting decides at construction. The first write opens the target and later ones reuse it
 * until endJob closes it; a write after that opens it anew. Failures reach the caller as
 * PrinterFailure, with nothing left open.
 */
#include "screenkit/printer_destination.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "screenkit/console.h"

namespace screenkit {

PrinterDestination::PrinterDestination(std::string setting) {
    const bool piped = !setting.empty() && setting[0] == '|';
    // write goes by whether command_ is empty. "| lp" runs " lp", while "|  " falls through to the
    // default file.
    if (piped && setting.find_first_not_of(' ', 1) != std::string::npos) command_ = setting.substr(1);
    else if (!piped && !setting.empty()) path_ = std::move(setting);
    else path_ = DefaultFile;  // unset, or "|" with no command to run
}

PrinterDestination PrinterDestination::fromEnvironment() {
    const char* value = std::getenv("NESTEGG_PRINTER");
    return PrinterDestination(value ? std::string(value) : std::string());
}

PrinterDestination::PrinterDestination(PrinterDestination&& other) noexcept
    : path_(std::move(other.path_)), command_(std::move(other.command_)), fd_(other.fd_), pipe_(other.pipe_) {
    // The source gives up its handles, or its destructor would close what this object now owns.
    other.fd_ = -1;
    other.pipe_ = nullptr;
}

PrinterDestination::~PrinterDestination() { closeQuietly(); }

void PrinterDestination::closeQuietly() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pipe_) ::pclose(pipe_);
    pipe_ = nullptr;
}

void PrinterDestination::write(std::string_view bytes) {
    if (!command_.empty()) {
        if (!pipe_) {
            // The spooler's own messages would land on the full-screen display.
            const std::string shell = "exec >/dev/null 2>&1\n" + command_;
            pipe_ = ::popen(shell.c_str(), "we");
            if (!pipe_) throw PrinterFailure{};
        }
        // Flushing on each write hands the bytes over now and lets a failure show in this call
        // instead of a later one.
        if (!bytes.empty() &&
            (std::fwrite(bytes.data(), 1, bytes.size(), pipe_) != bytes.size() || std::fflush(pipe_) != 0)) {
            closeQuietly();  // EPIPE: the spooler is gone
            throw PrinterFailure{};
        }
        return;
    }
    if (fd_ < 0) {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd_ < 0) throw PrinterFailure{};
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        // An interrupted write is repeated from the same position. A result of 0 counts as a
        // failure, so the loop cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            closeQuietly();
            throw PrinterFailure{};
        }
        done += static_cast<std::size_t>(n);
    }
}

void PrinterDestination::endJob() {
    if (pipe_) {
        std::FILE* pipe = pipe_;
        // Cleared before the status is judged, so the destructor does not close the pipe a second
        // time when this throws. pclose waits for the command to end.
        pipe_ = nullptr;
        const int status = ::pclose(pipe);
        if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) throw PrinterFailure{};
        return;
    }
    if (fd_ >= 0) {
        const int result = ::close(fd_);
        fd_ = -1;
        // On Linux an interrupted close has already released the descriptor, so it is not reported
        // as a failure.
        if (result != 0 && errno != EINTR) throw PrinterFailure{};
    }
}

}  // namespace screenkit
