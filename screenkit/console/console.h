// The one layer through which both programs reach screen, keyboard and printer.
// The 25 x 80 cell array held here is the truth; a backend mirrors it on a real
// terminal or, in tests, simply lets the test read it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace screenkit {

constexpr int ScreenRows = 25;
constexpr int ScreenColumns = 80;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;  // 0-15
    std::uint8_t bg = 0;  // 0-7
    bool blink = false;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Rows and columns are counted from 1, as everywhere in the programs.
class Screen {
public:
    Cell& at(int row, int column) { return cells_[index(row, column)]; }
    const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
    friend bool operator==(const Screen&, const Screen&) = default;

private:
    static std::size_t index(int row, int column) {
        return static_cast<std::size_t>((row - 1) * ScreenColumns + (column - 1));
    }
    std::array<Cell, ScreenRows * ScreenColumns> cells_{};
};

// Keys as the programs see them: "" for none, one character for an ordinary key,
// character 0 followed by the scan code for an extended key.
namespace keys {
inline const std::string Enter = "\r";
inline const std::string Backspace = "\b";
inline const std::string Escape = "\x1b";
inline std::string extended(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }
inline const std::string Up = extended(72);
inline const std::string Down = extended(80);
inline const std::string Left = extended(75);
inline const std::string Right = extended(77);
inline const std::string Home = extended(71);
inline const std::string End = extended(79);
inline const std::string PageUp = extended(73);
inline const std::string PageDown = extended(81);
inline const std::string Insert = extended(82);
inline const std::string Delete = extended(83);
inline std::string function(int n) { return extended(58 + n); }  // F1 = 59 ... F10 = 68
}  // namespace keys

// Thrown by a backend when the printer destination cannot be opened or written.
struct PrinterFailure {};

// Thrown out of a wait (for a key, for the terminal, for the printer) when the program
// has been told to stop (SIGTERM, SIGHUP, SIGINT and the like from outside): the main
// program writes its rescue copy, gives the terminal back and ends.
struct TerminateRequested {
    int signal;
};

class ConsoleBackend {
public:
    virtual ~ConsoleBackend() = default;
    // Waits up to timeoutMs for a key (a negative time: until one comes) and returns it in
    // the key form above, "" when none came.
    virtual std::string readKey(int timeoutMs) = 0;
    // Shows the screen; only what changed since the last call needs to be sent.
    virtual void present(const Screen& screen, int cursorRow, int cursorColumn, bool cursorVisible) = 0;
    virtual void bell() = 0;
    // Bytes for the printer destination, in order. Throws PrinterFailure.
    virtual void printerWrite(std::string_view bytes) = 0;
    // The end of one report: a spooler gets everything since the last call as one job.
    virtual void printerEndJob() {}
    virtual void pause(int milliseconds) = 0;
    // Work to do whenever the program is about to show a frame or sit waiting for the
    // user's next key, with no keys waiting.
    virtual void setIdleWork(std::function<void()> work) { (void)work; }
};

class Console {
public:
    explicit Console(ConsoleBackend& backend);

    // Screen
    void clearScreen();
    void locate(int row, int column);
    void setColors(std::optional<int> foreground, std::optional<int> background = std::nullopt);
    void print(std::string_view text);
    void printLine(std::string_view text = {});
    void newLine();
    void tabTo(int column);
    static std::string repeatChar(int count, unsigned char code);
    void setPrintWindow(int top, int bottom);
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    int windowTop() const { return windowTop_; }
    int windowBottom() const { return windowBottom_; }
    // The cursor is shown only while a line or a number is being typed.
    void setCursorVisible(bool visible) {
        dirty_ = dirty_ || visible != cursorVisible_;
        cursorVisible_ = visible;
    }
    bool cursorVisible() const { return cursorVisible_; }

    // Keyboard
    std::string inkey();
    std::string waitKey();  // one character; an extended key gives character 0
    std::string inputLine(std::string_view prompt);
    // As inputLine, but the characters in `refused` beep and are not taken (a double
    // quote cannot be stored in the data files).
    std::string inputLine(std::string_view prompt, std::string_view refused);
    std::string inputField(std::string_view prompt);
    void beep();

    // Printer
    void printerPrint(std::string_view text);
    void printerPrintLine(std::string_view text = {});
    void printerNewLine();
    void printerTabTo(int column);
    void printerEndJob();
    // Called with error number 25 when the printer fails; the program's error handler.
    void setErrorSink(std::function<void(int)> sink) { errorSink_ = std::move(sink); }

    // Sends the frame to the terminal and waits; keys typed meanwhile stay queued.
    void pause(int milliseconds);
    // Sends the current frame now (the console does it itself before every key wait).
    void present();
    // Work done whenever the program is about to show a frame or sit waiting for a key
    // with no keys waiting (where the backend can tell: on a real terminal).
    void setIdleWork(std::function<void()> work) { backend_.setIdleWork(std::move(work)); }

    const Screen& screen() const { return screen_; }
    const Cell& cell(int row, int column) const { return screen_.at(row, column); }
    // The characters of one row as code page 437 bytes.
    std::string rowText(int row) const;

private:
    void putChar(unsigned char ch);
    void nextRow();
    void printerSend(std::string_view bytes);
    std::string readLine(std::string_view prompt, std::string_view refused = {});

    ConsoleBackend& backend_;
    Screen screen_;
    int row_ = 1;
    int column_ = 1;
    int foreground_ = 7;
    int background_ = 0;
    int windowTop_ = 1;
    int windowBottom_ = 24;
    bool cursorVisible_ = false;
    bool dirty_ = true;
    int emptyInkeys_ = 0;  // inkey calls in a row that found no key
    int printerColumn_ = 1;
    std::function<void(int)> errorSink_;
};

}  // namespace screenkit
