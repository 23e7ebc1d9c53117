// Where printed reports go: a file or device (lines appended), or a spooler command
// that receives each report as one job. Set by NESTEGG_PRINTER; unset, "PRINTER.TXT".
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace screenkit {

class PrinterDestination {
public:
    static constexpr const char* DefaultFile = "PRINTER.TXT";

    // `setting` as in NESTEGG_PRINTER: a path, or "|command"; empty means DefaultFile.
    explicit PrinterDestination(std::string setting);
    // The destination named by the environment.
    static PrinterDestination fromEnvironment();
    ~PrinterDestination();
    PrinterDestination(const PrinterDestination&) = delete;
    PrinterDestination& operator=(const PrinterDestination&) = delete;
    PrinterDestination(PrinterDestination&& other) noexcept;
    PrinterDestination& operator=(PrinterDestination&&) = delete;

    // Sends the bytes unchanged; opens the destination on the first write of a job.
    // Throws PrinterFailure.
    void write(std::string_view bytes);
    // Ends the job: the file is closed, the spooler's pipe closed and its status checked.
    // Throws PrinterFailure.
    void endJob();

    bool isCommand() const { return !command_.empty(); }

private:
    void closeQuietly();

    std::string path_;
    std::string command_;
    int fd_ = -1;
    std::FILE* pipe_ = nullptr;
};

}  // namespace screenkit
