// The console backend for tests: keys go in, screen, beeps and printer bytes come out.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "screenkit/console/console.h"

namespace screenkit {

// Raised when a program asks for a key after the script has run out, so that a test
// ends with a clear failure instead of hanging.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the scripted keys ran out") {}
};

class ScriptedBackend : public ConsoleBackend {
public:
    // Each byte of the text is one key ("\r" is Enter).
    void type(std::string_view text);
    // One key in the console's key form, e.g. keys::Up.
    void press(const std::string& key);
    std::size_t keysLeft() const { return keys_.size(); }

    std::string readKey(int timeoutMs) override;
    void present(const Screen& screen, int cursorRow, int cursorColumn, bool cursorVisible) override;
    void bell() override { ++beeps; }
    void printerWrite(std::string_view bytes) override;
    void printerEndJob() override { ++printerJobs; }
    void pause(int milliseconds) override { pausedMs += milliseconds; }

    // Printer output split at CR LF; an unfinished last line is included.
    std::vector<std::string> printerLines() const;

    int beeps = 0;
    int presents = 0;
    int printerJobs = 0;
    long pausedMs = 0;
    std::string printerBytes;
    // When set, every printer write fails as an unplugged printer would.
    bool printerFails = false;
    // After this many printer writes the printer fails (negative: never).
    int printerFailsAfterWrites = -1;
    // Consecutive empty reads allowed before the script counts as exhausted.
    int idleReadsAllowed = 200;

private:
    std::deque<std::string> keys_;
    int idleReads_ = 0;
    int printerWrites_ = 0;
};

}  // namespace screenkit
