// The console backend on a real terminal: raw mode, the alternate screen, frames
// sent as the cells that changed, keys decoded, signals turned into orderly events.
// This is the only code that touches termios, the terminal's descriptors and signals.
#pragma once

#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "screenkit/console/console.h"
#include "screenkit/terminal/frame_encoder.h"
#include "screenkit/terminal/key_decoder.h"
#include "screenkit/terminal/printer_destination.h"
#include "screenkit/terminal/terminal_setup.h"

namespace screenkit {

// What a crash does after the terminal is given back and before the program ends:
// `work(context)`, with only async-signal-safe calls (nothing, when null).
void setCrashWork(void (*work)(void* context), void* context);
// Writes to standard error with only async-signal-safe calls, giving up at the first
// byte a stalled terminal does not take.
void sayInEmergency(std::string_view text);

class TerminalBackend : public ConsoleBackend {
public:
    // The terminal is read from inputFd and written to outputFd (normally 0 and 1).
    TerminalBackend(int inputFd, int outputFd, PrinterDestination printer);
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    // Sets the terminal up, one undoable step after the other. Throws std::system_error;
    // whatever was already done is undone by leave() or the destructor.
    void enter(const TerminalSetUp& setUp = {});
    // Gives the terminal back: the steps of enter() undone in reverse. Safe to repeat.
    // Never waits long: a terminal that takes no bytes loses what it was still to get.
    void leave();
    // The signal of a request to end that no wait served, because it came after the last
    // one (as the program finished, or while leave() gave the terminal back); 0 if none.
    int lateTerminateSignal() const { return lateTerminateSignal_; }

    // Every wait here (for a key, for the terminal to take a frame, for the printer)
    // also watches the signals: a stop request throws TerminateRequested out of it.
    std::string readKey(int timeoutMs) override;
    // While typed keys are waiting, frames and bells are held back until they are all
    // taken: the screen then shows their combined effect once.
    void present(const Screen& screen, int cursorRow, int cursorColumn, bool cursorVisible) override;
    void bell() override;
    void printerWrite(std::string_view bytes) override;
    void printerEndJob() override;
    std::string defaultPrinterFile() const override;
    void setPrinterWaitNotice(std::function<void(bool waiting)> notice) override;
    void pause(int milliseconds) override;
    void setIdleWork(std::function<void()> work) override { idleWork_ = std::move(work); }

    // Every byte sent to the terminal so far (for measurements).
    std::size_t bytesWritten() const { return bytesWritten_; }

    static constexpr int MinimumColumns = ScreenColumns;
    static constexpr int MinimumRows = ScreenRows;

private:
    void collectSignals();
    void throwIfEnding();
    bool endOrSuspend();
    void serviceSignals();
    bool waitForDevice(int fd, short events, int timeoutMs);
    void checkSize();
    void repaintAll();
    void drawLatest();
    void showHeld();
    bool typeahead();
    void suspend();
    void takeScreen();
    void leaveScreen();
    void writeAll(std::string_view bytes);
    bool waitUntilWritable();
    bool writeWithin(std::string_view bytes, int milliseconds);
    bool readInput();
    // Keys typed while the printer was waited for were typed at a screen that looked stuck:
    // they are dropped, so that none answers the message that may follow unseen.
    void dropKeysTypedDuringPrinterWait();
    template <typename Job>
    void runPrinterJob(const Job& job);

    int inputFd_;
    int outputFd_;
    int writeFd_ = -1;  // the terminal written without blocking (outputFd_ itself, or opened again)
    int shellFlags_ = -1;  // the file flags the shell has of outputFd_, when writeFd_ is outputFd_
    PrinterDestination printer_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    termios saved_{};
    termios raw_{};
    std::vector<std::function<void()>> undo_;
    std::vector<char> crashStack_;  // where the crash signals run: an overflow leaves no stack
    std::string enterSequence_;  // also sent again on resuming
    std::string leaveSequence_;
    std::string modesOff_;       // the mouse and paste modes enter() switched on, off again

    KeyDecoder decoder_;
    FrameEncoder encoder_;
    std::string frame_;
    std::string unsent_;  // the rest of a frame that the terminal has not taken yet
    Screen latest_;
    int latestRow_ = 1;
    int latestColumn_ = 1;
    bool latestCursorVisible_ = false;
    bool haveFrame_ = false;
    bool frameHeld_ = false;
    bool bellHeld_ = false;

    int terminateSignal_ = 0;
    int lateTerminateSignal_ = 0;
    bool stopRequested_ = false;
    bool sizeChanged_ = true;  // the size is checked before the first frame
    bool resumed_ = false;
    bool tooSmall_ = false;
    bool printerWaited_ = false;
    // The size the last check found (0 x 0: unknown), and whether the screen must be painted
    // whole at the next check whatever the size (the first frame, after a resume).
    int checkedColumns_ = -1;
    int checkedRows_ = -1;
    bool repaintAtCheck_ = true;
    std::size_t bytesWritten_ = 0;
    std::function<void()> idleWork_;
};

}  // namespace screenkit
