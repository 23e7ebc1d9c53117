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
#include <vector>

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
// What the terminal reports of the mouse and of a paste, on codes no key has. The console
// turns them into keys where a screen asks for them, and drops them everywhere else.
constexpr int ClickScanCode = 0xF0;
inline std::string click(int row, int column) {  // a left click, counted from 1 (up to 255)
    return {'\0', static_cast<char>(ClickScanCode), static_cast<char>(row), static_cast<char>(column)};
}
inline bool isClick(const std::string& key) {
    return key.size() == 4 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == ClickScanCode;
}
inline int clickRow(const std::string& click) { return static_cast<unsigned char>(click[2]); }
inline int clickColumn(const std::string& click) { return static_cast<unsigned char>(click[3]); }
inline const std::string WheelDown = extended(0xF1);
inline const std::string WheelUp = extended(0xF2);
inline const std::string PasteStart = extended(0xF3);
inline const std::string PasteEnd = extended(0xF4);
}  // namespace keys

// Thrown by a backend when the printer destination cannot be opened or written: with the
// destination's own reason (what a spooler said on its standard error, the system's error
// text), empty when there is none.
struct PrinterFailure {
    std::string reason;
};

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
    // The file printouts go to when nobody chose a destination, if they go there; else "".
    virtual std::string defaultPrinterFile() const { return {}; }
    // Told true once a wait for the printer has lasted a moment, false when it is over.
    virtual void setPrinterWaitNotice(std::function<void(bool waiting)>) {}
    virtual void pause(int milliseconds) = 0;
    // Work to do whenever the program is about to show a frame or sit waiting for the
    // user's next key, with no keys waiting.
    virtual void setIdleWork(std::function<void()> work) { (void)work; }
};

class Console {
public:
    explicit Console(ConsoleBackend& backend);

    // While one lives, the mouse does what a screen lets it: a left click on a target acts
    // as typing its key, the wheel turned down as typing the key that shows the next page.
    // Anything else the mouse does is dropped without a beep. Scopes nest; the inner one
    // rules until it ends.
    class MouseUse {
    public:
        explicit MouseUse(Console& console);
        ~MouseUse();
        MouseUse(const MouseUse&) = delete;
        MouseUse& operator=(const MouseUse&) = delete;
        // Cells `first` to `last` of `row`.
        void target(int row, int first, int last, std::string key);
        void wheelDown(std::string key);
        // Prints a menu item's text at a place; a click on it types its first character.
        void item(int row, int column, std::string_view text);
        // Every left click comes back as keys::click, for the screen to place itself.
        void clicksAsKeys();

    private:
        Console& console_;
        MouseUse* outer_;
        struct Target {
            int row, first, last;
            std::string key;
        };
        std::vector<Target> targets_;
        std::string wheelDown_;
        bool clicksAsKeys_ = false;
        friend class Console;
    };
    // While one lives, keys are typed into a field: a paste is typed as its keys up to its
    // first line end, and the rest of it is dropped, so that the field still waits for the
    // user's own Enter. Elsewhere a paste is data, and picks nothing and answers nothing.
    class Typing {
    public:
        explicit Typing(Console& console) : console_(console) { ++console_.typing_; }
        ~Typing() { --console_.typing_; }
        Typing(const Typing&) = delete;
        Typing& operator=(const Typing&) = delete;

    private:
        Console& console_;
    };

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
    // The next key if one is typed already, without showing the frame or waiting; "" when
    // none is. A field takes a paste this way, and shows the outcome once.
    std::string typedAhead();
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
    // What the printer said when it failed last ("" for nothing).
    const std::string& printerFailureReason() const { return printerFailureReason_; }
    // Draws a short notice on row 25 (the program's own style); the console puts the row
    // back afterwards. Used while the printer is waited for, and once after the first
    // printout of a run to the default file.
    void setNoticeStyle(std::function<void(std::string_view)> draw) { drawNotice_ = std::move(draw); }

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
    // The next key for the screen: a paste and the mouse dealt with as the scopes above say.
    std::string nextKey(int timeoutMs);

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
    std::string printerFailureReason_;
    std::function<void(std::string_view)> drawNotice_;
    bool printedNoticeShown_ = false;
    bool jobPrinted_ = false;  // this job has reached the printer, and has not failed
    // Row 25 as it was before a notice, with the place and colours to go back to.
    struct SavedRow {
        std::array<Cell, ScreenColumns> cells;
        int row, column, foreground, background;
    };
    SavedRow saveNoticeRow() const;
    void restoreNoticeRow(const SavedRow& saved);
    void showNotice(std::string_view text);
    std::optional<SavedRow> waitNoticeRow_;
    void printerWaitNotice(bool waiting);
    MouseUse* mouse_ = nullptr;
    int typing_ = 0;
    bool pasting_ = false;
    bool pasteCut_ = false;  // the paste being typed into a field has reached its line end
};

}  // namespace screenkit
