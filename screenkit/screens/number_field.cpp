#include "screenkit/screens/number_field.h"

#include <string>


namespace screenkit {

namespace {

constexpr int EntryMarkColor = 31;  // bright white blinking

// The cursor shows only while the field takes keys, also when a key wait is cut short.
class CursorShown {
public:
    explicit CursorShown(Console& console) : console_(console) { console_.setCursorVisible(true); }
    ~CursorShown() { console_.setCursorVisible(false); }
    CursorShown(const CursorShown&) = delete;
    CursorShown& operator=(const CursorShown&) = delete;

private:
    Console& console_;
};

void drawEntryMark(ProgramState& state) {
    state.console.setColors(EntryMarkColor);
    state.console.print("?");
    state.console.setColors(state.textColor);
}

// Takes keys until Enter and returns the entry text.
std::string readEntry(ProgramState& state) {
    Console& console = state.console;
    const int startRow = console.cursorRow();
    const int startColumn = console.cursorColumn();
    const int eraseWidth = state.dialect.entryEraseWidth;
    const bool takesMinus = state.dialect.entryTakesMinus;
    std::string entry;

    CursorShown cursor(console);
    drawEntryMark(state);
    for (;;) {
        std::string key = console.inkey();
        while (key.empty()) key = console.inkey();
        const char ch = key[0];
        if (ch == '\r') {
            console.newLine();
            return entry;
        }
        if (key.size() == 1 && entryTakes(entry, ch, takesMinus)) {
            entry.push_back(ch);
        } else if (key.size() == 1 && ch == '\b') {
            // Backspace starts the entry afresh rather than taking back one character.
            console.locate(startRow, startColumn);
            console.print(std::string(static_cast<std::size_t>(eraseWidth), ' '));
            entry.clear();
            console.locate(startRow, startColumn);
            drawEntryMark(state);
        } else {
            console.beep();
        }
        console.locate(startRow, startColumn);
        console.print(entry);
    }
}

}  // namespace

float readNumberField(ProgramState& state) {
    const EntryReading reading = readEntryText(readEntry(state));
    if (reading.overflow) raiseError(state, ErrorOverflow);
    return reading.value;
}

}  // namespace screenkit
