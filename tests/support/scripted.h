// A console driven by scripted keys, with helpers to read the screen back.
#pragma once

#include <string>
#include <vector>

#include "screenkit/console/console.h"
#include "screenkit/text/cp437.h"
#include "screenkit/terminal/scripted_backend.h"

namespace testing_support {

struct ScriptedConsole {
    screenkit::ScriptedBackend backend;
    screenkit::Console console{backend};

    // Row text shown as Unicode, so expectations can be written with box characters.
    std::string row(int r) const { return screenkit::cp437ToUtf8(console.rowText(r)); }
    // Characters from column `from` for `length` cells of a row, as Unicode.
    std::string text(int r, int from, int length) const {
        return screenkit::cp437ToUtf8(console.rowText(r).substr(static_cast<std::size_t>(from - 1),
                                                                 static_cast<std::size_t>(length)));
    }
    std::vector<std::string> screenRows() const;
    // The screen as 25 lines of Unicode text, for failure messages.
    std::string dump() const;
};

// Row text with trailing blanks removed.
std::string trimRight(std::string text);

// Foreground (0-31, blink as +16) and background of a cell.
struct Colors {
    int foreground;
    int background;
    friend bool operator==(const Colors&, const Colors&) = default;
};
Colors colorsAt(const screenkit::Console& console, int row, int column);

}  // namespace testing_support
