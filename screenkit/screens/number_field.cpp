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

// Takes keys until Enter and returns the entry text. The keys already typed (a paste, or
// keys typed while the screen was busy) are taken together and the entry is shown once
// for them: drawn after each key, a long paste would cost the square of its length.
std::string readEntry(ProgramState& state) {
    Console& console = state.console;
    const int startRow = console.cursorRow();
    const int startColumn = console.cursorColumn();
    const int eraseWidth = state.dialect.entryEraseWidth;
    const bool takesMinus = state.dialect.entryTakesMinus;
    std::string entry;
    bool unshown = false;  // keys were taken since the entry was drawn
    auto show = [&] {
        console.locate(startRow, startColumn);
        console.print(entry);
        unshown = false;
    };
    // Console::print moves an entry that outgrows the start row to a row of its own; the
    // entry as it was is then drawn first, so that the rows show what key by key they would.
    auto startsItsOwnRow = [&](std::size_t length) {
        return startColumn != 1 && static_cast<int>(length) > ScreenColumns + 1 - startColumn;
    };

    CursorShown cursor(console);
    const Console::Typing typing(console);
    drawEntryMark(state);
    for (;;) {
        std::string key = console.inkey();
        while (key.empty()) key = console.inkey();
        for (; !key.empty(); key = console.typedAhead()) {
            const char ch = key[0];
            if (ch == '\r') {
                if (unshown) show();
                console.newLine();
                return entry;
            }
            if (key.size() == 1 && entryTakes(entry, ch, takesMinus)) {
                if (unshown && startsItsOwnRow(entry.size() + 1) != startsItsOwnRow(entry.size())) show();
                entry.push_back(ch);
            } else if (key.size() == 1 && ch == '\b') {
                if (unshown) show();
                // Backspace starts the entry afresh rather than taking back one character.
                console.locate(startRow, startColumn);
                console.print(std::string(static_cast<std::size_t>(eraseWidth), ' '));
                entry.clear();
                console.locate(startRow, startColumn);
                drawEntryMark(state);
            } else {
                console.beep();
            }
            unshown = true;
        }
        show();
    }
}

}  // namespace

float readNumberField(ProgramState& state) {
    const EntryReading reading = readEntryText(readEntry(state));
    if (reading.overflow) raiseError(state, ErrorOverflow);
    return reading.value;
}

}  // namespace screenkit
