#include "screenkit/terminal/frame_encoder.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

#include "screenkit/text/cp437.h"

namespace screenkit {

namespace {
// The terminal's colour order differs from the palette's: ANSI 1 is red, palette 1 is blue.
constexpr std::array<int, 8> AnsiOrder = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::string_view EraseToRowEnd = "\x1b[K";
constexpr std::string_view EraseToScreenEnd = "\x1b[J";

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

// CSI n letter, the 1 left out.
std::string csi(int count, char letter) {
    std::string s = "\x1b[";
    if (count != 1) appendNumber(s, count);
    s += letter;
    return s;
}

bool sameColours(const Cell& a, const Cell& b) { return a.fg == b.fg && a.bg == b.bg && a.blink == b.blink; }

std::size_t colourIndex(const Cell& cell) { return static_cast<std::size_t>(cell.fg * 8 + cell.bg); }

// Cells compared as bytes: frames are compared whole, many times a second.
static_assert(sizeof(Cell) == 4 && std::has_unique_object_representations_v<Cell>);
bool sameCells(const Cell* a, const Cell* b, std::size_t count) { return std::memcmp(a, b, count * sizeof(Cell)) == 0; }

// An erase pays for its command only when it takes the place of writing a few blanks.
constexpr int FewestBlanksErased = 2;
}  // namespace

FrameEncoder::FrameEncoder(Characters characters, TerminalCapabilities capabilities)
    : characters_(characters),
      capabilities_(std::move(capabilities)),
      repeats_(capabilities_.repeat && characters_ == Characters::SevenBit),
      erasesCharacters_(capabilities_.backgroundColourErase && capabilities_.eraseCharacters),
      monochrome_(!capabilities_.colours) {}

namespace {
constexpr std::string_view HideCursor = "\x1b[?25l";
constexpr std::string_view ShowCursor = "\x1b[?25h";
constexpr std::string_view ResetAttributes = "\x1b[0m";

// The attributes a cell gets on a terminal without colours, in its fg.
constexpr std::uint8_t Bold = 1;
constexpr std::uint8_t Reverse = 2;
}  // namespace

std::string FrameEncoder::enterSequence() const {
    std::string sequence = capabilities_.alternateScreenOn;
    if (capabilities_.hidesCursor) sequence += HideCursor;
    return sequence;
}

std::string FrameEncoder::leaveSequence() const {
    std::string sequence(ResetAttributes);
    if (capabilities_.hidesCursor) sequence += ShowCursor;
    sequence += capabilities_.alternateScreenOff;
    return sequence;
}

// The programs mark with colours the menu pointer, the entry field's mark and the record
// editor's current field (bright white blinking), and prompts and headings (on red). On a
// terminal without colours the marks are in reverse video (still blinking where it can),
// and what stands on red or in a bright colour is bold; the rest is plain.
const Screen& FrameEncoder::shownAs(const Screen& screen) {
    if (!monochrome_ && capabilities_.blink) return screen;
    const std::uint8_t mark = capabilities_.reverse ? Reverse : (capabilities_.bold ? Bold : 0);
    const std::uint8_t highlight = capabilities_.bold ? Bold : 0;
    for (int r = 1; r <= ScreenRows; ++r) {
        for (int c = 1; c <= ScreenColumns; ++c) {
            Cell cell = screen.at(r, c);
            if (monochrome_) {
                std::uint8_t style = 0;
                if (cell.blink) style = mark;
                else if (cell.bg == 4 || cell.fg >= 8) style = highlight;
                cell.fg = style;
                cell.bg = 0;
            }
            cell.blink = cell.blink && capabilities_.blink;
            styled_.at(r, c) = cell;
        }
    }
    return styled_;
}

int ansiForeground(int paletteColor) {
    const int c = paletteColor & 15;
    return (c < 8 ? 30 : 90) + AnsiOrder[static_cast<std::size_t>(c & 7)];
}

int ansiBackground(int paletteColor) { return 40 + AnsiOrder[static_cast<std::size_t>(paletteColor & 7)]; }

void FrameEncoder::setTerminalSize(int columns, int rows) {
    const bool erases = capabilities_.backgroundColourErase && columns == ScreenColumns;
    eraseToRowEnd_ = erases && capabilities_.eraseToRowEnd;
    eraseToScreenEnd_ = erases && capabilities_.eraseToScreenEnd && rows == ScreenRows;
    wrapsAtRowEnd_ = capabilities_.autoWrap && columns == ScreenColumns;
    // Rows scrolled in take the current background where erases do: beyond the frame too.
    scrollsRows_ = capabilities_.scrollsRegion && columns == ScreenColumns;
}

void FrameEncoder::forgetTerminalState() { pen_ = Pen{}; }

namespace {
std::size_t digits(int n) { return n < 10 ? 1 : (n < 100 ? 2 : 3); }
std::size_t csiLength(int count) { return count == 1 ? 3 : 3 + digits(count); }

// Moves along a row; backspace is one byte.
std::size_t alongLength(int from, int to) {
    if (to > from) return csiLength(to - from);
    if (to == from - 1) return 1;
    if (to < from) return csiLength(from - to);
    return 0;
}
void appendAlong(int from, int to, std::string& out) {
    if (to > from) out += csi(to - from, 'C');
    else if (to == from - 1) out += '\b';
    else if (to < from) out += csi(from - to, 'D');
}
}  // namespace

FrameEncoder::Move FrameEncoder::bestMove(const Pen& pen, int row, int column) {
    if (row == pen.row && column == pen.column) return {Move::None, 0};
    Move best{Move::Absolute, 4 + digits(row) + digits(column)};
    if (pen.row == 0 || pen.column == 0) return best;
    auto consider = [&best](Move::Kind kind, std::size_t length) {
        if (length < best.length) best = {kind, length};
    };
    const std::size_t fromStart = 1 + alongLength(1, column);  // after a carriage return
    if (row == pen.row) {
        consider(Move::Along, alongLength(pen.column, column));
        consider(Move::CarriageReturn, fromStart);
    } else if (row == pen.row + 1) {
        // A line feed on rows 1-24 moves down without scrolling: the terminal has 25 at least.
        consider(Move::LineFeed, 1 + alongLength(pen.column, column));
        consider(Move::CarriageReturn, 1 + fromStart);
    }
    return best;
}

void FrameEncoder::moveTo(int row, int column, Pen& pen, std::string& out) {
    const Move move = bestMove(pen, row, column);
    switch (move.kind) {
        case Move::None: return;
        case Move::Absolute:
            out += "\x1b[";
            appendNumber(out, row);
            out += ';';
            appendNumber(out, column);
            out += 'H';
            break;
        case Move::Along: appendAlong(pen.column, column, out); break;
        case Move::LineFeed:
            out += '\n';
            appendAlong(pen.column, column, out);
            break;
        case Move::CarriageReturn:
            if (row != pen.row) out += "\r\n";
            else out += '\r';
            appendAlong(1, column, out);
            break;
    }
    pen.row = row;
    pen.column = column;
    pen.wrapsTo = 0;
}

void FrameEncoder::moveToWrite(int row, int column, Pen& pen, std::string& out) {
    if (pen.row == 0 && pen.wrapsTo == row && column == 1) {
        pen.row = row;
        pen.column = 1;
        pen.wrapsTo = 0;
        return;
    }
    moveTo(row, column, pen, out);
}

void FrameEncoder::setAttributes(const Cell& cell, Pen& pen, std::string& out) const {
    const Cell& now = pen.attributes;
    if (pen.attributesKnown && sameColours(cell, now)) return;
    if (monochrome_) {
        // Attributes are only ever added: one to take away resets them all (SGR 22 and 27
        // are unknown to the older terminals this is for).
        const bool adding = pen.attributesKnown && (now.fg & ~cell.fg) == 0 && (now.blink <= cell.blink);
        out += adding ? "\x1b[" : "\x1b[0";
        bool first = adding;
        auto part = [&](char n) {
            if (!first) out += ';';
            out += n;
            first = false;
        };
        if ((cell.fg & Bold) != 0 && !(adding && (now.fg & Bold) != 0)) part('1');
        if ((cell.fg & Reverse) != 0 && !(adding && (now.fg & Reverse) != 0)) part('7');
        if (cell.blink && !(adding && now.blink)) part('5');
        out += 'm';
        pen.attributes = cell;
        pen.attributesKnown = true;
        return;
    }
    out += "\x1b[";
    if (!pen.attributesKnown) {
        out += "0;";
        appendNumber(out, ansiForeground(cell.fg));
        out += ';';
        appendNumber(out, ansiBackground(cell.bg));
        if (cell.blink) out += ";5";
    } else {
        bool first = true;
        auto part = [&](int n) {
            if (!first) out += ';';
            appendNumber(out, n);
            first = false;
        };
        if (cell.fg != now.fg) part(ansiForeground(cell.fg));
        if (cell.bg != now.bg) part(ansiBackground(cell.bg));
        if (cell.blink != now.blink) part(cell.blink ? 5 : 25);
    }
    out += 'm';
    pen.attributes = cell;
    pen.attributesKnown = true;
}

FrameEncoder::SevenBitByte FrameEncoder::sevenBit(unsigned char code) const {
    const SevenBitGlyph glyph = cp437ToSevenBit(code);
    if (!glyph.lineDrawing) return {glyph.byte, false};
    const char drawn = capabilities_.lineDrawingBytes[static_cast<unsigned char>(glyph.byte)];
    if (drawn == 0 || capabilities_.lineDrawingOn.empty()) return {lineDrawingStandIn(glyph.byte), false};
    return {drawn, true};
}

// An erased cell is a blank in the current colours without blinking (xterm, the Linux
// console, tmux and libvterm alike), so only a blank that does not blink is erased.
bool FrameEncoder::erasable(const Cell& cell) const {
    if (cell.blink || (monochrome_ && (cell.fg & Reverse) != 0)) return false;
    if (characters_ == Characters::Utf8) return cell.ch == ' ' || cell.ch == 0;
    const SevenBitByte glyph = sevenBit(cell.ch);
    return glyph.byte == ' ' && !glyph.inSet;
}

std::size_t FrameEncoder::glyphLength(const Cell& cell, const Pen& pen) const {
    if (characters_ == Characters::Utf8) {
        const char32_t ch = cp437ToUnicode(cell.ch);
        return ch < 0x80 ? 1 : (ch < 0x800 ? 2 : 3);
    }
    const SevenBitByte glyph = sevenBit(cell.ch);
    if (glyph.inSet == pen.lineDrawing) return 1;
    return 1 + (glyph.inSet ? capabilities_.lineDrawingOn : capabilities_.lineDrawingOff).size();
}

void FrameEncoder::writeGlyph(unsigned char code, Pen& pen, std::string& out) const {
    if (characters_ == Characters::Utf8) {
        appendUtf8(out, cp437ToUnicode(code));
    } else {
        // Terminals disagree on which other characters the line-drawing set changes (capitals,
        // digits, punctuation), so it is left before anything that is not a line.
        const SevenBitByte glyph = sevenBit(code);
        if (glyph.inSet != pen.lineDrawing) {
            out += glyph.inSet ? capabilities_.lineDrawingOn : capabilities_.lineDrawingOff;
            pen.lineDrawing = glyph.inSet;
        }
        out += glyph.byte;
    }
    // After the last column the terminal waits to wrap; where it stands is unsure, but the
    // next character goes to the start of the next row (never past the last row: it would scroll).
    if (pen.column == ScreenColumns) {
        pen.wrapsTo = wrapsAtRowEnd_ && pen.row != 0 && pen.row < ScreenRows ? pen.row + 1 : 0;
        pen.row = 0;
        pen.column = 0;
    } else if (pen.column != 0) {
        ++pen.column;
    }
}

int FrameEncoder::sameRun(const Cell* row, int column, int last) {
    int end = column;
    while (end < last && row[end] == row[column - 1]) ++end;
    return end - column + 1;
}

// The repeat command stops two columns short of the last: terminals differ on what it does
// as it nears the margin (libvterm drops the next character after a repeat to column 79),
// so the last two columns are always written plainly.
void FrameEncoder::writeRepeated(const Cell& cell, int count, Pen& pen, std::string& out) const {
    writeGlyph(cell.ch, pen, out);
    int left = count - 1;
    if (repeats_ && pen.column != 0) {
        const int repeatable = std::min(left, ScreenColumns - 1 - pen.column);
        const std::string repeat = csi(repeatable, 'b');
        if (repeatable > 0 && repeat.size() < static_cast<std::size_t>(repeatable) * glyphLength(cell, pen)) {
            out += repeat;
            pen.column += repeatable;
            left -= repeatable;
        }
    }
    for (; left > 0; --left) writeGlyph(cell.ch, pen, out);
}

// The colour pair of most blanks that wanted[0..count) brings where shown[0..count) has
// something else, if enough do for an erase to pay.
std::optional<Cell> FrameEncoder::commonBlankColours(const Cell* wanted, const Cell* shown, std::size_t count) const {
    std::array<int, 16 * 8> counts{};
    std::optional<Cell> best;
    int bestCount = FewestBlanksErased - 1;
    for (std::size_t i = 0; i < count; ++i) {
        if (!erasable(wanted[i]) || wanted[i] == shown[i]) continue;
        const int n = ++counts[colourIndex(wanted[i])];
        if (n > bestCount) {
            bestCount = n;
            best = wanted[i];
        }
    }
    return best;
}

// Sends `command` at (row, column) in `colours` and notes what it leaves in shown[0..count):
// the wanted cell itself where that is a blank in those colours (code 0 and 32 look alike),
// else a blank the diff will overwrite.
void FrameEncoder::erase(int row, int column, std::string_view command, const Cell& colours, const Cell* wanted,
                         Cell* shown, std::size_t count, Pen& pen, std::string& out) const {
    moveTo(row, column, pen, out);
    setAttributes(Cell{' ', colours.fg, colours.bg, false}, pen, out);
    out += command;
    for (std::size_t i = 0; i < count; ++i) {
        if (erasable(wanted[i]) && wanted[i].fg == colours.fg && wanted[i].bg == colours.bg) shown[i] = wanted[i];
        else shown[i] = Cell{' ', colours.fg, colours.bg, false};
    }
}

void FrameEncoder::encodeChanges(const Row& wanted, Row& shown, int row, Pen& pen, std::string& out) const {
    auto at = [](int column) { return static_cast<std::size_t>(column - 1); };
    auto nextChange = [&](int from) {
        for (int c = from; c <= ScreenColumns; ++c)
            if (!(wanted[at(c)] == shown[at(c)])) return c;
        return 0;
    };
    auto moveLength = [](const Pen& from, int r, int c) { return bestMove(from, r, c).length; };
    for (int c = nextChange(1); c != 0; c = nextChange(c)) {
        const Cell& cell = wanted[at(c)];
        // A short gap of unchanged cells in the pen's colours is cheaper written again than skipped.
        if (pen.row == row && pen.column != 0 && pen.column < c && pen.attributesKnown) {
            const std::size_t gap = static_cast<std::size_t>(c - pen.column);
            bool fill = gap < moveLength(pen, row, c);
            for (int k = pen.column; fill && k < c; ++k)
                fill = sameColours(wanted[at(k)], pen.attributes) && glyphLength(wanted[at(k)], pen) == 1;
            for (int k = pen.column; fill && k < c; ++k) writeGlyph(wanted[at(k)].ch, pen, out);
        }
        if (!erasable(cell)) {
            moveToWrite(row, c, pen, out);
            setAttributes(cell, pen, out);
            const int count = repeats_ ? sameRun(wanted.data(), c, ScreenColumns) : 1;
            writeRepeated(cell, count, pen, out);
            for (int k = c; k < c + count; ++k) shown[at(k)] = cell;
            continue;
        }
        // A run of blanks in one colour pair: erased, or written as blanks when that is shorter.
        int end = c;
        int last = c;
        while (end < ScreenColumns && erasable(wanted[at(end + 1)]) && wanted[at(end + 1)].fg == cell.fg &&
               wanted[at(end + 1)].bg == cell.bg) {
            ++end;
            if (!(wanted[at(end)] == shown[at(end)])) last = end;
        }
        // Without erase commands the blanks are written.
        if (eraseToRowEnd_ || erasesCharacters_)
            moveTo(row, c, pen, out);
        else
            moveToWrite(row, c, pen, out);
        setAttributes(cell, pen, out);
        if (end == ScreenColumns && eraseToRowEnd_) {
            out += EraseToRowEnd;
            for (int k = c; k <= end; ++k) shown[at(k)] = wanted[at(k)];
            continue;
        }
        const int count = last - c + 1;
        const std::string erase = csi(count, 'X');
        int after = last + 1;
        while (after <= ScreenColumns && wanted[at(after)] == shown[at(after)]) ++after;
        std::size_t eraseCost = erase.size();
        std::size_t writeCost = static_cast<std::size_t>(count);
        if (after <= ScreenColumns) {
            eraseCost += moveLength(pen, row, after);
            Pen written = pen;
            written.column = last == ScreenColumns ? 0 : last + 1;
            if (written.column == 0) written.row = 0;
            writeCost += moveLength(written, row, after);
        }
        if (erasesCharacters_ && eraseCost < writeCost) {
            out += erase;
        } else {
            for (int k = c; k <= last;) {
                const int run = repeats_ ? sameRun(wanted.data(), k, last) : 1;
                writeRepeated(wanted[at(k)], run, pen, out);
                k += run;
            }
        }
        for (int k = c; k <= last; ++k) shown[at(k)] = wanted[at(k)];
    }
}

void FrameEncoder::encodeRow(const Screen& wanted, Screen& shown, int row, Pen& pen, std::string& out) const {
    if (sameCells(&wanted.at(row, 1), &shown.at(row, 1), ScreenColumns)) return;
    Row want;
    Row now;
    std::copy_n(&wanted.at(row, 1), ScreenColumns, want.begin());
    std::copy_n(&shown.at(row, 1), ScreenColumns, now.begin());

    Pen plainPen = pen;
    std::string plain;
    Row plainShown = now;
    encodeChanges(want, plainShown, row, plainPen, plain);

    // Or erase the row from its first change in its commonest blank colours, then write the rest.
    std::size_t first = 0;
    while (want[first] == now[first]) ++first;
    const std::size_t rest = want.size() - first;
    const std::optional<Cell> colours =
        eraseToRowEnd_ ? commonBlankColours(&want[first], &now[first], rest) : std::nullopt;
    if (colours) {
        Pen erasePen = pen;
        std::string erased;
        Row erasedShown = now;
        erase(row, static_cast<int>(first) + 1, EraseToRowEnd, *colours, &want[first], &erasedShown[first], rest,
              erasePen, erased);
        encodeChanges(want, erasedShown, row, erasePen, erased);
        if (erased.size() < plain.size()) {
            plain = std::move(erased);
            plainPen = erasePen;
        }
    }
    out += plain;
    pen = plainPen;
    for (int c = 1; c <= ScreenColumns; ++c) shown.at(row, c) = wanted.at(row, c);
}

void FrameEncoder::encodeRows(const Screen& wanted, Screen& shown, int fromRow, Pen& pen, std::string& out) const {
    for (int r = fromRow; r <= ScreenRows; ++r) encodeRow(wanted, shown, r, pen, out);
}

void FrameEncoder::paintEverything(const Screen& screen, std::string& out) {
    // Clear in the terminal's own colours: what lies beyond 80 x 25 stays plain. Then every
    // cell is written, erase commands left out, each row from a move to its start: this is
    // the way back from whatever the terminal went through, and it needs nothing of the
    // terminal but characters.
    out += ResetAttributes;
    out += "\x1b[2J";
    if (capabilities_.hidesCursor) out += HideCursor;
    forgetTerminalState();
    cursorShown_ = false;
    for (int r = 1; r <= ScreenRows; ++r) {
        for (int c = 1; c <= ScreenColumns;) {
            const Cell& cell = screen.at(r, c);
            const int count = repeats_ ? sameRun(&screen.at(r, 1), c, ScreenColumns) : 1;
            moveTo(r, c, pen_, out);
            setAttributes(cell, pen_, out);
            writeRepeated(cell, count, pen_, out);
            c += count;
        }
    }
    shown_ = screen;
}

namespace {
bool sameRow(const Screen& a, int rowA, const Screen& b, int rowB) {
    return sameCells(&a.at(rowA, 1), &b.at(rowB, 1), ScreenColumns);
}
int sameCellsIn(const Screen& a, int rowA, const Screen& b, int rowB) {
    int same = 0;
    for (int c = 1; c <= ScreenColumns; ++c) same += a.at(rowA, c) == b.at(rowB, c) ? 1 : 0;
    return same;
}
// A scroll is tried only where it brings at least this many cells into place, and where at
// least this many rows changed; the few most promising are encoded to see which is shortest.
constexpr int FewestCellsScrolled = ScreenColumns;
constexpr int FewestRowsChanged = 3;
constexpr std::size_t ScrollsTried = 3;
}  // namespace

std::vector<FrameEncoder::Scroll> FrameEncoder::findScrolls(const Screen& wanted) const {
    std::array<int, ScreenRows + 1> inPlace{};
    int changedRows = 0;
    for (int r = 1; r <= ScreenRows; ++r) {
        if (sameRow(wanted, r, shown_, r)) {
            inPlace[static_cast<std::size_t>(r)] = ScreenColumns;
        } else {
            inPlace[static_cast<std::size_t>(r)] = sameCellsIn(wanted, r, shown_, r);
            ++changedRows;
        }
    }
    if (changedRows < FewestRowsChanged) return {};
    std::vector<std::pair<int, Scroll>> found;  // cells brought into place, and the scroll
    for (int by = -(ScreenRows - 2); by <= ScreenRows - 2; ++by) {
        if (by == 0) continue;
        // Runs of rows r that have no less in common with row r + by than with their own,
        // and more in some.
        int runStart = 0;
        int gain = 0;
        for (int r = 1; r <= ScreenRows + 1; ++r) {
            int rowGain = -1;
            if (r <= ScreenRows && r + by >= 1 && r + by <= ScreenRows && inPlace[static_cast<std::size_t>(r)] < ScreenColumns)
                rowGain = sameCellsIn(wanted, r, shown_, r + by) - inPlace[static_cast<std::size_t>(r)];
            if (rowGain >= 0) {
                if (runStart == 0) runStart = r;
                gain += rowGain;
                continue;
            }
            if (runStart != 0 && gain >= FewestCellsScrolled)
                found.emplace_back(gain, by > 0 ? Scroll{runStart, r - 1 + by, by} : Scroll{runStart + by, r - 1, by});
            runStart = 0;
            gain = 0;
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Scroll> scrolls;
    for (std::size_t i = 0; i < found.size() && i < ScrollsTried; ++i) scrolls.push_back(found[i].second);
    return scrolls;
}

void FrameEncoder::encode(const Screen& console, int cursorRow, int cursorColumn, bool cursorVisible,
                          std::string& out) {
    const Screen& screen = shownAs(console);
    const bool full = !valid_;
    if (full) {
        paintEverything(screen, out);
        valid_ = true;
    } else if (!sameCells(&screen.at(1, 1), &shown_.at(1, 1), ScreenRows * ScreenColumns)) {
        int firstRow = 1;
        while (sameCells(&screen.at(firstRow, 1), &shown_.at(firstRow, 1), ScreenColumns)) ++firstRow;
        int firstColumn = 1;
        while (screen.at(firstRow, firstColumn) == shown_.at(firstRow, firstColumn)) ++firstColumn;
        Screen bestShown = shown_;
        Pen bestPen = pen_;
        std::string best;
        encodeRows(screen, bestShown, firstRow, bestPen, best);

        // Or erase the rest of the screen first: from the first change in the commonest blank
        // colours, or where the blanks that end the screen begin, in theirs.
        if (eraseToScreenEnd_) {
            const Cell* cells = &screen.at(1, 1);
            const Cell* shownCells = &shown_.at(1, 1);
            constexpr std::size_t Cells = ScreenRows * ScreenColumns;
            const std::size_t firstChange = static_cast<std::size_t>((firstRow - 1) * ScreenColumns + firstColumn - 1);
            std::size_t blankTail = Cells;
            while (blankTail > 0 && erasable(cells[blankTail - 1]) &&
                   colourIndex(cells[blankTail - 1]) == colourIndex(cells[Cells - 1]))
                --blankTail;
            int tailChanges = 0;
            for (std::size_t i = blankTail; i < Cells; ++i) tailChanges += cells[i] == shownCells[i] ? 0 : 1;
            struct Candidate {
                std::size_t from;
                std::optional<Cell> colours;
            };
            const std::array<Candidate, 2> candidates = {
                Candidate{firstChange,
                          commonBlankColours(cells + firstChange, shownCells + firstChange, Cells - firstChange)},
                Candidate{blankTail, blankTail > firstChange && tailChanges >= FewestBlanksErased
                                         ? std::optional<Cell>(cells[Cells - 1])
                                         : std::nullopt}};
            for (const Candidate& candidate : candidates) {
                if (!candidate.colours) continue;
                const int row = static_cast<int>(candidate.from / ScreenColumns) + 1;
                const int column = static_cast<int>(candidate.from % ScreenColumns) + 1;
                Screen erasedShown = shown_;
                Pen erasePen = pen_;
                std::string erased;
                erase(row, column, EraseToScreenEnd, *candidate.colours, cells + candidate.from,
                      &erasedShown.at(row, column), Cells - candidate.from, erasePen, erased);
                encodeRows(screen, erasedShown, firstRow, erasePen, erased);
                if (erased.size() < best.size()) {
                    best = std::move(erased);
                    bestPen = erasePen;
                }
            }
        }
        // Or move a block of rows to where the next frame has them, as a scroll region does.
        if (scrollsRows_) {
            for (const Scroll& scroll : findScrolls(screen)) {
                Screen moved = shown_;
                // The rows scrolled in hold blanks in colours that no cell has: all are written.
                const Cell unknown{0, 0xff, 0xff, false};
                for (int r = scroll.top; r <= scroll.bottom; ++r) {
                    const int from = r + scroll.by;
                    for (int c = 1; c <= ScreenColumns; ++c)
                        moved.at(r, c) = from >= scroll.top && from <= scroll.bottom ? shown_.at(from, c) : unknown;
                }
                std::string scrolled = "\x1b[" + std::to_string(scroll.top) + ';' + std::to_string(scroll.bottom) + 'r';
                scrolled += csi(scroll.by > 0 ? scroll.by : -scroll.by, scroll.by > 0 ? 'S' : 'T');
                scrolled += "\x1b[r";  // the whole screen again; the cursor goes home
                Pen scrollPen = pen_;
                scrollPen.row = 1;
                scrollPen.column = 1;
                scrollPen.wrapsTo = 0;
                encodeRows(screen, moved, 1, scrollPen, scrolled);
                if (scrolled.size() < best.size()) {
                    best = std::move(scrolled);
                    bestPen = scrollPen;
                }
            }
        }
        out += best;
        pen_ = bestPen;
        shown_ = screen;
    }
    if (pen_.lineDrawing) {  // between frames the terminal writes ASCII, as anyone else expects
        out += capabilities_.lineDrawingOff;
        pen_.lineDrawing = false;
    }
    if (cursorVisible) {
        moveTo(cursorRow, cursorColumn, pen_, out);
        if (!cursorShown_ && capabilities_.hidesCursor) out += ShowCursor;
        cursorShown_ = true;
    } else if (cursorShown_) {
        if (capabilities_.hidesCursor) out += HideCursor;
        cursorShown_ = false;
    }
}

}  // namespace screenkit
