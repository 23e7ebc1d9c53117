// Terminals other than xterm, as libvterm cannot be set up to be: a filter between a
// program's bytes and libvterm that draws the line-drawing set as the chosen terminal
// does, and erases in the terminal's own colours where the terminal has no
// background-colour erase (GNU screen's and tmux's entries).
#pragma once

#include <string>
#include <string_view>

#include "line_drawing.h"
#include "screenkit/text/cp437.h"

namespace e2e {

// Which characters a terminal's line-drawing set changes besides 0x5F-0x7E.
enum class LineDrawingMap {
    Xterm,         // 0x5F-0x7E only
    St,            // also A-G (st, rxvt-unicode)
    LinuxConsole,  // also + , - . 0 (the Linux console, GNU screen, tmux)
};

// What the set shows for a byte; the byte itself where the set leaves it alone.
inline char32_t drawnInSet(LineDrawingMap map, char byte) {
    if (byte == 0x5f) return U' ';
    if (byte >= 0x60 && byte <= 0x7e) return lineDrawingGlyph(byte);
    if (map == LineDrawingMap::St && byte >= 'A' && byte <= 'G') {
        constexpr std::u32string_view Capitals = U"\u2191\u2193\u2192\u2190\u2588\u259a\u2603";
        return Capitals[static_cast<std::size_t>(byte - 'A')];
    }
    if (map == LineDrawingMap::LinuxConsole) {
        switch (byte) {
            case '+': return U'\u2192';
            case ',': return U'\u2190';
            case '-': return U'\u2191';
            case '.': return U'\u2193';
            case '0': return U'\u2588';
            default: break;
        }
    }
    return static_cast<char32_t>(static_cast<unsigned char>(byte));
}

// Whether `bytes` hold a control sequence "ESC [ parameters final" with that last byte and
// parameters all from `parameterBytes`.
inline bool sendsCsi(std::string_view bytes, char final, std::string_view parameterBytes) {
    for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos; at = bytes.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < bytes.size() && parameterBytes.find(bytes[end]) != std::string_view::npos) ++end;
        if (end < bytes.size() && bytes[end] == final) return true;
    }
    return false;
}

struct TerminalModel {
    const char* term;  // its terminfo entry
    bool backgroundColourErase;
    LineDrawingMap map;
};

// Turns a terminal's input into input for libvterm in UTF-8 mode: the character set
// switches (ESC ( x, ESC ) x, SO, SI) are carried out here, and without background-colour
// erase each erase runs with the colours reset (the cursor and its colours saved around it).
class TerminalFilter {
public:
    explicit TerminalFilter(TerminalModel model) : model_(model) {}

    std::string operator()(std::string_view bytes) {
        std::string out;
        for (char ch : bytes) take(ch, out);
        return out;
    }

private:
    void take(char ch, std::string& out) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (state_) {
            case State::Ground:
                if (byte == 0x1b) {
                    state_ = State::Escape;
                    sequence_.assign(1, ch);
                } else if (byte == 0x0e || byte == 0x0f) {
                    shifted_ = byte == 0x0e;
                } else if (byte >= 0x20 && byte < 0x7f && lineDrawing_[shifted_ ? 1 : 0]) {
                    screenkit::appendUtf8(out, drawnInSet(model_.map, ch));
                } else {
                    out += ch;
                }
                return;
            case State::Escape:
                if (ch == '(' || ch == ')') {
                    designating_ = ch == '(' ? 0 : 1;
                    state_ = State::Designate;
                } else if (ch == '[') {
                    sequence_ += ch;
                    state_ = State::Csi;
                } else {
                    out += sequence_;
                    out += ch;
                    state_ = State::Ground;
                }
                return;
            case State::Designate:
                lineDrawing_[designating_] = ch == '0';
                state_ = State::Ground;
                return;
            case State::Csi:
                sequence_ += ch;
                if (byte < 0x40 || byte > 0x7e) return;
                if (!model_.backgroundColourErase && (ch == 'K' || ch == 'J' || ch == 'X'))
                    out += "\x1b" "7" "\x1b[0m" + sequence_ + "\x1b" "8";
                else
                    out += sequence_;
                state_ = State::Ground;
                return;
        }
    }

    enum class State { Ground, Escape, Designate, Csi };
    TerminalModel model_;
    State state_ = State::Ground;
    std::string sequence_;
    int designating_ = 0;
    bool lineDrawing_[2] = {false, false};  // G0 and G1 hold the line-drawing set
    bool shifted_ = false;                  // SO: G1 is in use
};

}  // namespace e2e
