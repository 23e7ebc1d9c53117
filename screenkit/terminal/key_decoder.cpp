#include "screenkit/terminal/key_decoder.h"

#include <algorithm>
#include <optional>

#include "screenkit/console/console.h"
#include "screenkit/text/cp437.h"

namespace screenkit {

namespace {

constexpr unsigned char Esc = 0x1b;

bool isCsiParameter(unsigned char b) { return b >= 0x30 && b <= 0x3f; }
bool isCsiIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2f; }
bool isFinal(unsigned char b) { return b >= 0x40 && b <= 0x7e; }

// The 8-bit forms of the sequence introducers, raw or as characters.
constexpr char32_t C1Csi = 0x9b;
constexpr char32_t C1Ss3 = 0x8f;

// Last bytes of what terminals send for keys, mouse reports and replies: a late one ends
// the rest of a sequence cut off by the time-out. Others are typed keys again.
bool endsCsiKeySequence(unsigned char b) {
    return std::string_view("~$^@ABCDEFGHMPQRSZabcdmu").find(static_cast<char>(b)) != std::string_view::npos;
}
bool endsSs3KeySequence(unsigned char b) {
    return std::string_view("ABCDFHMPQRSX").find(static_cast<char>(b)) != std::string_view::npos ||
           (b >= 'j' && b <= 'y');
}

// The key of a "CSI n ~" sequence (also rxvt's "$", "^" and "@" endings, which carry modifiers).
std::optional<std::string> tildeKey(int number) {
    switch (number) {
        case 1: case 7: return keys::Home;
        case 2: return keys::Insert;
        case 3: return keys::Delete;
        case 4: case 8: return keys::End;
        case 5: return keys::PageUp;
        case 6: return keys::PageDown;
        default: break;
    }
    if (number >= 11 && number <= 15) return keys::function(number - 10);
    if (number >= 17 && number <= 21) return keys::function(number - 11);
    return std::nullopt;
}

// Keys named by the last byte alone (CSI A, SS3 A, CSI 1;5A ...).
std::optional<std::string> letterKey(unsigned char final) {
    switch (final) {
        case 'A': case 'a': return keys::Up;
        case 'B': case 'b': return keys::Down;
        case 'C': case 'c': return keys::Right;
        case 'D': case 'd': return keys::Left;
        case 'H': return keys::Home;
        case 'F': return keys::End;
        case 'P': return keys::function(1);
        case 'Q': return keys::function(2);
        case 'R': return keys::function(3);
        case 'S': return keys::function(4);
        default: return std::nullopt;
    }
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
    idleMs_ = 0;
    for (char ch : bytes) decodeByte(static_cast<unsigned char>(ch));
}

namespace {
constexpr std::string_view PasteEndMarker = "\x1b[201~";
}  // namespace

bool KeyDecoder::holdsPasteEnd() const {
    return pasting_ && !alt_ && (mode_ == Mode::Escape || mode_ == Mode::Csi) &&
           PasteEndMarker.substr(0, pending_.size()) == pending_;
}

void KeyDecoder::elapse(int milliseconds) {
    idleMs_ += std::max(milliseconds, 0);
    if (pasting_ && idleMs_ >= PasteSilenceMs) {
        // The end marker was lost, or never sent: what is held of it goes with the paste.
        if (holdsPasteEnd()) {
            pending_.clear();
            mode_ = Mode::Ground;
        }
        pasting_ = false;
        emit(keys::PasteEnd);
    }
    if (idleMs_ < EscapeTimeoutMs || holdsPasteEnd()) return;
    // A line feed this late is a key of its own, not the second half of CR LF.
    afterCarriageReturn_ = false;
    decideSequence();
}

int KeyDecoder::msUntilDecided() const {
    const bool undecided = !(mode_ == Mode::Ground || mode_ == Mode::DiscardRest || mode_ == Mode::DiscardUtf8 ||
                             mode_ == Mode::DiscardMouse || holdsPasteEnd());
    const int sequence = undecided ? std::max(EscapeTimeoutMs - idleMs_, 0) : -1;
    if (!pasting_) return sequence;
    const int paste = std::max(PasteSilenceMs - idleMs_, 0);
    return sequence < 0 ? paste : std::min(sequence, paste);
}

std::string KeyDecoder::takeKey() {
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void KeyDecoder::emitUnknown() {
    emit(keys::extended(UnknownScanCode));
    pending_.clear();
    mode_ = Mode::Ground;
    alt_ = false;
}

void KeyDecoder::emitSequenceKey(std::string key) {
    if (alt_) {
        emitUnknown();
        return;
    }
    emit(std::move(key));
    pending_.clear();
    mode_ = Mode::Ground;
}

// "CSI < button ; column ; row M" for a press, "m" for a release: a left press and the wheel
// are passed on, everything else the mouse does is nothing.
void KeyDecoder::finishSgrMouse(std::string_view params, bool pressed) {
    int numbers[3] = {0, 0, 0};
    std::size_t n = 0;
    for (char ch : params) {
        if (ch == ';') {
            if (++n == 3) break;
        } else if (ch >= '0' && ch <= '9') {
            numbers[n] = std::min(numbers[n] * 10 + (ch - '0'), 10000);
        }
    }
    pending_.clear();
    mode_ = Mode::Ground;
    const bool wasAlt = alt_;
    alt_ = false;
    if (!pressed || wasAlt || n != 2) return;
    const int button = numbers[0];
    if (button == 0) emit(keys::click(std::clamp(numbers[2], 1, 255), std::clamp(numbers[1], 1, 255)));
    else if (button == 65) emit(keys::WheelDown);
    else if (button == 64) emit(keys::WheelUp);
}

void KeyDecoder::startDiscard(bool afterSs3) {
    mode_ = Mode::DiscardRest;
    discardAfterSs3_ = afterSs3;
    pending_.clear();
}

void KeyDecoder::decideSequence() {
    switch (mode_) {
        case Mode::Escape:
            emit(keys::Escape);  // nothing followed: the Escape key itself
            if (alt_) emit(keys::Escape);
            alt_ = false;
            pending_.clear();
            mode_ = Mode::Ground;
            return;
        // A sequence cut short is one refused key, and what is left of it, should it come
        // late, is swallowed too: "ESC [ 1", a pause, "5 ~" types nothing.
        case Mode::Csi:
        case Mode::CsiLinuxFunction:
        case Mode::Ss3: {
            const bool ss3 = mode_ == Mode::Ss3;
            emitUnknown();
            startDiscard(ss3);
            return;
        }
        case Mode::Utf8:
            emitUnknown();
            mode_ = Mode::DiscardUtf8;
            return;
        case Mode::MouseX10:
            emitUnknown();
            mode_ = Mode::DiscardMouse;
            return;
        case Mode::Ground:
        case Mode::DiscardRest:
        case Mode::DiscardUtf8:
        case Mode::DiscardMouse:
            return;
    }
}

void KeyDecoder::decodeByte(unsigned char byte) {
    const bool lineFeedEndsEnter = afterCarriageReturn_;
    afterCarriageReturn_ = false;

    switch (mode_) {
        case Mode::Ground:
            if (byte == Esc) {
                mode_ = Mode::Escape;
                pending_.assign(1, static_cast<char>(Esc));
            } else if (byte == '\r') {
                emit(keys::Enter);
                afterCarriageReturn_ = true;
            } else if (byte == '\n') {
                if (!lineFeedEndsEnter) emit(keys::Enter);
            } else if (byte == 8 || byte == 127) {
                emit(keys::Backspace);
            } else if (byte == 0) {
                emit(keys::extended(UnknownScanCode));
            } else if (byte < 0x80) {
                emit(std::string(1, static_cast<char>(byte)));
            } else if (singleByte_) {
                const char32_t ch = (*singleByte_)[byte - 0x80];
                decodeCharacter(ch != 0 ? ch : byte);  // none: the byte is a C1 control
            } else if (byte >= 0xc2 && byte <= 0xf4) {
                mode_ = Mode::Utf8;
                pending_.assign(1, static_cast<char>(byte));
                needed_ = byte < 0xe0 ? 1 : (byte < 0xf0 ? 2 : 3);
            } else if (byte == C1Csi || byte == C1Ss3) {
                decodeCharacter(byte);  // sent raw by a terminal in 8-bit mode
            } else {
                emit(keys::extended(UnknownScanCode));  // not the start of a UTF-8 character
            }
            return;

        case Mode::Escape:
            if (byte == Esc && !alt_) {
                alt_ = true;  // rxvt sends Alt with a key's sequence as ESC and the sequence
                pending_.push_back(static_cast<char>(Esc));
                return;
            }
            if (alt_ && byte != '[' && byte != 'O') {
                // Not a sequence after all: the first Escape was a key of its own.
                emit(keys::Escape);
                alt_ = false;
                pending_.assign(1, static_cast<char>(Esc));
                decodeByte(byte);
                return;
            }
            if (byte == '[') {
                mode_ = Mode::Csi;
                pending_.push_back('[');
            } else if (byte == 'O') {
                mode_ = Mode::Ss3;
                pending_.push_back('O');
            } else if ((byte >= 0x20 && byte <= 0x7f) || byte == 8 || byte == '\r' || byte == '\n') {
                // Alt with a key, Backspace (127 or 8) and Enter too: one refused key, so that
                // Alt+Enter never passes an Enter to a menu or a field.
                emitUnknown();
            } else {
                // Escape typed just before another control key: both are keys.
                emit(keys::Escape);
                pending_.clear();
                mode_ = Mode::Ground;
                decodeByte(byte);
            }
            return;

        case Mode::Csi:
            if (pending_.size() == 2 && byte == '[') {
                mode_ = Mode::CsiLinuxFunction;  // the Linux console's F1-F5: ESC [ [ A-E
                pending_.push_back('[');
            } else if (byte == '$' || isFinal(byte)) {
                pending_.push_back(static_cast<char>(byte));
                finishCsi();
            } else if (isCsiParameter(byte) || isCsiIntermediate(byte)) {
                pending_.push_back(static_cast<char>(byte));
                if (pending_.size() > MaxSequenceLength) {
                    emitUnknown();
                    startDiscard(false);  // the rest of it, up to its last byte, goes too
                }
            } else {
                emitUnknown();
                decodeByte(byte);
            }
            return;

        case Mode::CsiLinuxFunction:
            if (byte >= 'A' && byte <= 'E') {
                emitSequenceKey(keys::function(byte - 'A' + 1));
            } else if (isFinal(byte)) {
                emitUnknown();
            } else {
                emitUnknown();
                decodeByte(byte);
            }
            return;

        case Mode::Ss3:
            if (isFinal(byte)) {
                finishSs3(byte);
            } else if (isCsiParameter(byte) && pending_.size() < MaxSequenceLength) {
                pending_.push_back(static_cast<char>(byte));  // old xterms put a modifier here
            } else {
                emitUnknown();
                decodeByte(byte);
            }
            return;

        case Mode::DiscardRest: {
            const bool last = discardAfterSs3_ ? endsSs3KeySequence(byte) : endsCsiKeySequence(byte);
            const bool inside = isCsiParameter(byte) || (!discardAfterSs3_ && isCsiIntermediate(byte));
            if (inside) return;
            mode_ = Mode::Ground;
            if (!last) decodeByte(byte);
            return;
        }

        case Mode::Utf8:
            if (byte >= 0x80 && byte <= 0xbf) {
                pending_.push_back(static_cast<char>(byte));
                if (--needed_ == 0) finishUtf8();
            } else {
                emitUnknown();
                decodeByte(byte);
            }
            return;

        case Mode::DiscardUtf8:
            if (byte >= 0x80 && byte <= 0xbf && --needed_ > 0) return;
            mode_ = Mode::Ground;
            if (byte < 0x80 || byte > 0xbf) decodeByte(byte);
            return;

        // Three bytes of button and position, each 32 or more, whatever the column: the
        // UTF-8 form of mouse reports is switched off on taking the terminal, so a byte
        // from 0xC2 on is a position past column 161, never the start of a character.
        case Mode::MouseX10:
        case Mode::DiscardMouse:
            if (byte < 0x20) {
                if (mode_ == Mode::MouseX10) emitUnknown();
                mode_ = Mode::Ground;
                decodeByte(byte);
                return;
            }
            if (--needed_ > 0) return;
            // A whole report in a form the programs do not read (a terminal without SGR
            // reports): the mouse did something, and something of the mouse is no key.
            mode_ = Mode::Ground;
            pending_.clear();
            return;
    }
}

void KeyDecoder::finishCsi() {
    const auto final = static_cast<unsigned char>(pending_.back());
    const std::size_t start = alt_ ? 3 : 2;
    const std::string_view params = std::string_view(pending_).substr(start, pending_.size() - start - 1);
    if ((final == 'M' || final == 'm') && !params.empty() && params[0] == '<') {
        finishSgrMouse(params.substr(1), final == 'M');
        return;
    }
    if (final == 'M' && params.empty()) {  // an X10 mouse report: its three bytes follow
        mode_ = Mode::MouseX10;
        needed_ = 3;
        alt_ = false;
        return;
    }
    if (final == 'M' && !params.empty() && params[0] >= '0' && params[0] <= '9' &&
        std::count(params.begin(), params.end(), ';') == 2) {  // urxvt's mouse report
        pending_.clear();
        mode_ = Mode::Ground;
        alt_ = false;
        return;
    }
    std::optional<std::string> key;
    // Private sequences ("<", ">", "?", "=": mouse reports and the like) are no keys.
    if (params.empty() || (params[0] >= '0' && params[0] <= ';')) {
        int number = 0;
        bool anyDigit = false;
        for (char ch : params) {
            if (ch < '0' || ch > '9') break;
            anyDigit = true;
            number = std::min(number * 10 + (ch - '0'), 1000);
        }
        if (final == '~' && (number == 200 || number == 201) && !alt_) {
            key = number == 200 ? keys::PasteStart : keys::PasteEnd;  // a paste begins or ends
            pasting_ = number == 200;
        } else if (final == '~' || final == '$' || final == '^' || final == '@') {
            if (anyDigit) key = tildeKey(number);
        } else if (final == 'R' && params.find(';') != std::string_view::npos && number != 1) {
            // A cursor position report (row ; column), which no key sends: F3 with a
            // modifier is "1 ; modifier R", and the programs never ask where the cursor is.
            pending_.clear();
            mode_ = Mode::Ground;
            alt_ = false;
            return;
        } else {
            key = letterKey(final);
        }
    }
    if (key) emitSequenceKey(*key);
    else emitUnknown();
}

void KeyDecoder::finishSs3(unsigned char final) {
    std::optional<std::string> key = letterKey(final);
    if (!key) {
        // The numeric keypad in application mode.
        static constexpr std::string_view Keypad = "*+,-./0123456789";
        if (final == 'M') key = keys::Enter;
        else if (final == 'X') key = "=";
        else if (final >= 'j' && final <= 'y') key = std::string(1, Keypad[final - 'j']);
    }
    if (key) emitSequenceKey(*key);
    else emitUnknown();
}

void KeyDecoder::finishUtf8() {
    const auto lead = static_cast<unsigned char>(pending_[0]);
    const std::size_t length = pending_.size();
    char32_t ch = lead & (length == 2 ? 0x1f : (length == 3 ? 0x0f : 0x07));
    for (std::size_t i = 1; i < length; ++i) ch = (ch << 6) | (static_cast<unsigned char>(pending_[i]) & 0x3f);
    const char32_t smallest = length == 2 ? 0x80 : (length == 3 ? 0x800 : 0x10000);
    const bool valid = ch >= smallest && ch <= 0x10ffff && !(ch >= 0xd800 && ch <= 0xdfff);
    pending_.clear();
    mode_ = Mode::Ground;
    decodeCharacter(valid ? ch : 0);
}

void KeyDecoder::decodeCharacter(char32_t ch) {
    if (ch == C1Csi || ch == C1Ss3) {  // as the 7-bit ESC [ and ESC O
        mode_ = ch == C1Csi ? Mode::Csi : Mode::Ss3;
        pending_ = ch == C1Csi ? "\x1b[" : "\x1bO";
        return;
    }
    const std::optional<unsigned char> code = ch >= 0xa0 ? unicodeToCp437(ch) : std::nullopt;
    if (code) emit(std::string(1, static_cast<char>(*code)));
    else emit(keys::extended(UnknownScanCode));  // a character the code page does not hold is refused
}

}  // namespace screenkit
