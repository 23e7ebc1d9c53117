/*
 * Drawing calls only change an array of cells and mark it dirty; present hands it to the backend,
 * and inkey, waitKey and pause call that first, so a run of drawing calls costs one frame. Keys
 * pass through nextKey, which drops or translates paste and mouse events according to the
 * innermost MouseUse scope and the count of Typing scopes. Printer bytes pass through printerSend,
 * which tracks the print column and turns a PrinterFailure into a call of the error sink. Notices
 * borrow row 25 and put it back with its cursor and colours.
 */
#include "screenkit/console/console.h"

#include <algorithm>

namespace screenkit {

namespace {
// inkey answers at once for its first calls in a row that find no key; a program that
// keeps asking is only waiting for a key, so from then on inkey blocks until one comes
// (or a signal or a resize is served): a screen at rest makes no system call at all.
constexpr int PollsBeforeBlocking = 3;
constexpr int UntilAKeyComes = -1;
constexpr std::size_t MaxLineLength = 255;
}  // namespace

namespace {
constexpr int NoticeRow = 25;
constexpr int PrintedNoticeMs = 1000;
}  // namespace

Console::Console(ConsoleBackend& backend) : backend_(backend) {
    // The callback holds this console's address, so the backend must not call it once the console
    // is gone.
    backend_.setPrinterWaitNotice([this](bool waiting) { printerWaitNotice(waiting); });
}

Console::SavedRow Console::saveNoticeRow() const {
    SavedRow saved{{}, row_, column_, foreground_, background_};
    for (int c = 1; c <= ScreenColumns; ++c) saved.cells[static_cast<std::size_t>(c - 1)] = screen_.at(NoticeRow, c);
    return saved;
}

// Sets the fields directly, not through locate: a saved column may be 81, the place after a full
// row, and locate would pull it back to 80.
void Console::restoreNoticeRow(const SavedRow& saved) {
    for (int c = 1; c <= ScreenColumns; ++c) screen_.at(NoticeRow, c) = saved.cells[static_cast<std::size_t>(c - 1)];
    row_ = saved.row;
    column_ = saved.column;
    foreground_ = saved.foreground;
    background_ = saved.background;
    dirty_ = true;
}

void Console::showNotice(std::string_view text) {
    if (drawNotice_) {
        drawNotice_(text);
    } else {
        locate(NoticeRow, 1);
        print(text);
    }
}

// While the printer is waited for, row 25 says so; the question answered before it does not
// look as if it were still waiting for its Enter.
void Console::printerWaitNotice(bool waiting) {
    // The saved row doubles as the flag that a notice is up. Without this check a second true
    // would save the notice itself as the row to go back to.
    if (waiting && !waitNoticeRow_) {
        waitNoticeRow_ = saveNoticeRow();
        showNotice(" Waiting for the printer ... ");
        present();
    } else if (!waiting && waitNoticeRow_) {
        // Shown with the next frame: this runs as a wait ends, also when a stop unwinds it.
        restoreNoticeRow(*waitNoticeRow_);
        waitNoticeRow_.reset();
    }
}

void Console::clearScreen() {
    const Cell blank{' ', static_cast<std::uint8_t>(foreground_ & 15), static_cast<std::uint8_t>(background_),
                     foreground_ >= 16};
    // Rows outside the print window keep their contents: with the default window of 1 to 24, row
    // 25 survives.
    for (int r = windowTop_; r <= windowBottom_; ++r)
        for (int c = 1; c <= ScreenColumns; ++c) screen_.at(r, c) = blank;
    row_ = windowTop_;
    column_ = 1;
    dirty_ = true;
}

void Console::locate(int row, int column) {
    row_ = std::clamp(row, 1, ScreenRows);
    column_ = std::clamp(column, 1, ScreenColumns);
    dirty_ = true;
}

void Console::setColors(std::optional<int> foreground, std::optional<int> background) {
    // The low four bits are the colour and 16 or more adds blinking, so 20 is colour 4 blinking. A
    // missing value leaves that colour as it was.
    if (foreground) foreground_ = std::clamp(*foreground, 0, 31);
    if (background) background_ = std::clamp(*background, 0, 7);
}

void Console::putChar(unsigned char ch) {
    // The wrap waits for the next character. After column 80 is written column_ stays at 81, so
    // filling the bottom row does not scroll it, and printLine with exactly 80 characters moves
    // down one row, not two.
    if (column_ > ScreenColumns) nextRow();
    Cell& cell = screen_.at(row_, column_);
    cell.ch = ch;
    cell.fg = static_cast<std::uint8_t>(foreground_ & 15);
    cell.bg = static_cast<std::uint8_t>(background_);
    cell.blink = foreground_ >= 16;
    ++column_;
    dirty_ = true;
}

void Console::nextRow() {
    column_ = 1;
    dirty_ = true;
    // Only the window's last row scrolls. On row 25 below a window ending at 24 the row does not
    // change, so longer text starts over at its column 1.
    if (row_ == windowBottom_) {
        for (int r = windowTop_; r < windowBottom_; ++r)
            for (int c = 1; c <= ScreenColumns; ++c) screen_.at(r, c) = screen_.at(r + 1, c);
        const Cell blank{' ', static_cast<std::uint8_t>(foreground_ & 15), static_cast<std::uint8_t>(background_),
                         foreground_ >= 16};
        for (int c = 1; c <= ScreenColumns; ++c) screen_.at(windowBottom_, c) = blank;
    } else if (row_ < ScreenRows) {
        ++row_;
    }
}

// At column 70 there is room for 80 + 1 - 70 = 11 characters; a twelfth sends the whole item to
// the next row. Items over 80 characters wrap inside putChar. Control characters are stored as
// cells, not obeyed.
void Console::print(std::string_view text) {
    // An item that fits on a fresh row is never split at the row's end.
    if (static_cast<int>(text.size()) > ScreenColumns + 1 - column_ && column_ != 1) nextRow();
    for (char ch : text) putChar(static_cast<unsigned char>(ch));
}

void Console::printLine(std::string_view text) {
    print(text);
    newLine();
}

void Console::newLine() { nextRow(); }

void Console::tabTo(int column) {
    if (column_ > column) newLine();
    while (column_ < column) putChar(' ');
}

// A negative count gives an empty string; cast unchecked, it would become a huge length.
std::string Console::repeatChar(int count, unsigned char code) {
    return std::string(static_cast<std::size_t>(std::max(count, 0)), static_cast<char>(code));
}

void Console::setPrintWindow(int top, int bottom) {
    windowTop_ = std::clamp(top, 1, ScreenRows);
    // The bottom is never above the top: 10 and 5 give a window of row 10 alone.
    windowBottom_ = std::clamp(bottom, windowTop_, ScreenRows);
    row_ = windowTop_;
    column_ = 1;
    dirty_ = true;
}

void Console::present() {
    if (!dirty_) return;
    // column_ can be 81 after a full row, so the backend is given 80. dirty_ is cleared only
    // afterwards, so a frame whose sending throws is still due.
    backend_.present(screen_, row_, std::min(column_, ScreenColumns), cursorVisible_);
    dirty_ = false;
}

void Console::pause(int milliseconds) {
    present();
    backend_.pause(milliseconds);
}

Console::MouseUse::MouseUse(Console& console) : console_(console), outer_(console.mouse_) { console_.mouse_ = this; }

// Scopes must end in the reverse order of their start, or mouse_ would be left pointing at one
// that is gone.
Console::MouseUse::~MouseUse() { console_.mouse_ = outer_; }

void Console::MouseUse::target(int row, int first, int last, std::string key) {
    targets_.push_back({row, first, last, std::move(key)});
}

void Console::MouseUse::item(int row, int column, std::string_view text) {
    console_.locate(row, column);
    console_.print(text);
    // "1 Load" at column 5 covers columns 5 to 10 and types "1". The target uses the place asked
    // for, so the text must fit on the row: print would move it down otherwise.
    target(row, column, column + static_cast<int>(text.size()) - 1, std::string(text.substr(0, 1)));
}

void Console::MouseUse::wheelDown(std::string key) { wheelDown_ = std::move(key); }

void Console::MouseUse::clicksAsKeys() { clicksAsKeys_ = true; }

std::string Console::nextKey(int timeoutMs) {
    for (;;) {
        std::string key = backend_.readKey(timeoutMs);
        if (key == keys::PasteStart || key == keys::PasteEnd) {
            pasting_ = key == keys::PasteStart;
            pasteCut_ = false;
            continue;
        }
        if (pasting_ && (typing_ == 0 || pasteCut_)) continue;
        // Pasting "ab", Enter, "cd" into a field gives a and b; this Enter sets pasteCut_, and the
        // check above then drops c and d.
        if (pasting_ && key == keys::Enter) {
            pasteCut_ = true;
            continue;
        }
        if (key == keys::WheelDown || key == keys::WheelUp || keys::isClick(key)) {
            if (mouse_ == nullptr) continue;
            if (key == keys::WheelDown && !mouse_->wheelDown_.empty()) return mouse_->wheelDown_;
            if (!keys::isClick(key)) continue;
            // Comes before the targets, which are not looked at in this mode. inkey and typedAhead
            // pass the whole click on, while waitKey cuts it to character 0.
            if (mouse_->clicksAsKeys_) return key;
            const int row = keys::clickRow(key);
            const int column = keys::clickColumn(key);
            // Where targets overlap, the one added first wins; a click on none is dropped.
            for (const MouseUse::Target& target : mouse_->targets_)
                if (target.row == row && column >= target.first && column <= target.last) return target.key;
            continue;
        }
        return key;
    }
}

std::string Console::inkey() {
    present();
    // Three empty calls in a row use a timeout of 0 and the fourth blocks. If that wait also ends
    // with "", the count keeps rising and the next call blocks again; a key sets it back to 0.
    std::string key = nextKey(emptyInkeys_ < PollsBeforeBlocking ? 0 : UntilAKeyComes);
    emptyInkeys_ = key.empty() ? emptyInkeys_ + 1 : 0;
    return key;
}

std::string Console::typedAhead() { return nextKey(0); }

std::string Console::waitKey() {
    for (;;) {
        present();
        std::string key = nextKey(UntilAKeyComes);
        // An extended key's scan code is not kept for the next read.
        if (!key.empty()) return key.substr(0, 1);
    }
}

void Console::beep() { backend_.bell(); }

std::string Console::readLine(std::string_view prompt, std::string_view refused) {
    print(prompt);
    std::string line;
    const Typing typing(*this);
    setCursorVisible(true);
    for (;;) {
        const std::string key = waitKey();
        const auto ch = static_cast<unsigned char>(key[0]);
        if (ch == 13) break;
        if (ch == 8) {
            if (!line.empty()) {
                line.pop_back();
                // Step back, blank the cell, step back again, as putChar advances: from column 12
                // the blank goes to 11 and the cursor ends there. From column 1 it goes to column
                // 80 of the row above.
                --column_;
                if (column_ < 1) {  // the typed text had wrapped onto this row
                    column_ = ScreenColumns;
                    if (row_ > windowTop_) --row_;
                }
                putChar(' ');
                --column_;
            }
            continue;
        }
        // An extended key arrives as character 0 and beeps here too. With 255 characters typed,
        // Enter and Backspace still work, being handled above.
        if (ch < 32 || ch == 127 || line.size() >= MaxLineLength || refused.find(static_cast<char>(ch)) != std::string_view::npos) {
            beep();
            continue;
        }
        line.push_back(static_cast<char>(ch));
        putChar(ch);
    }
    setCursorVisible(false);
    newLine();
    return line;
}

std::string Console::inputLine(std::string_view prompt) { return readLine(prompt); }

std::string Console::inputLine(std::string_view prompt, std::string_view refused) { return readLine(prompt, refused); }

std::string Console::inputField(std::string_view prompt) {
    for (;;) {
        std::string line = readLine(std::string(prompt) + "? ");
        bool quoted = false;
        bool comma = false;
        for (char ch : line) {
            // A comma counts only outside double quotes: a,b asks again, while "a,b" is accepted
            // and keeps its quotes.
            if (ch == '"') quoted = !quoted;
            else if (ch == ',' && !quoted) comma = true;
        }
        if (comma) {
            printLine("Redo from start");
            continue;
        }
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos) return {};
        const auto last = line.find_last_not_of(' ');
        return line.substr(first, last - first + 1);
    }
}

void Console::printerSend(std::string_view bytes) {
    try {
        backend_.printerWrite(bytes);
    } catch (const PrinterFailure& failure) {
        // The state is settled before the sink is called, since a sink may throw instead of
        // returning. printerColumn_ stays as it was before the failed bytes.
        printerFailureReason_ = failure.reason;
        jobPrinted_ = false;
        if (!errorSink_) throw;
        errorSink_(25);
        return;
    }
    jobPrinted_ = jobPrinted_ || !bytes.empty();
    // "AB" and a line end, from column 1, give 2, 3, 3 for the carriage return, then 1 for the
    // line feed.
    for (char ch : bytes) printerColumn_ = (ch == '\n') ? 1 : (ch == '\r' ? printerColumn_ : printerColumn_ + 1);
}

void Console::printerPrint(std::string_view text) { printerSend(text); }

void Console::printerPrintLine(std::string_view text) {
    printerSend(text);
    printerNewLine();
}

void Console::printerNewLine() { printerSend("\r\n"); }

void Console::printerTabTo(int column) {
    // From column 12 to 10 this starts a new line and sends 9 spaces; from 5 to 10 it sends 5.
    if (printerColumn_ > column) printerNewLine();
    if (printerColumn_ < column) printerSend(std::string(static_cast<std::size_t>(column - printerColumn_), ' '));
}

void Console::printerEndJob() {
    // Taken and cleared first, so the next job starts afresh even if ending this one fails.
    const bool printed = jobPrinted_;
    jobPrinted_ = false;
    try {
        backend_.printerEndJob();
    } catch (const PrinterFailure& failure) {
        printerFailureReason_ = failure.reason;
        if (!errorSink_) throw;
        errorSink_(25);
        return;
    }
    // Where the printouts went, the first time they went somewhere nobody chose.
    const std::string file = backend_.defaultPrinterFile();
    if (!printed || printedNoticeShown_ || file.empty()) return;
    // Set before the pause, so a wait that throws does not bring the notice up a second time.
    printedNoticeShown_ = true;
    const SavedRow saved = saveNoticeRow();
    showNotice(" Printed to " + file + " ");
    pause(PrintedNoticeMs);
    restoreNoticeRow(saved);
}

// The result is 80 bytes long, trailing blanks included.
std::string Console::rowText(int row) const {
    std::string text;
    for (int c = 1; c <= ScreenColumns; ++c) text.push_back(static_cast<char>(screen_.at(row, c).ch));
    return text;
}

}  // namespace screenkit
