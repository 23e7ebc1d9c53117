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

void KeyDecoder::elapse(int milliseconds) {
    idleMs_ += std::max(milliseconds, 0);
    if (idleMs_ < EscapeTimeoutMs) return;
    // A line feed this late is a key of its own, not the second half of CR LF.
    afterCarriageReturn_ = false;
    decideSequence();
}

int KeyDecoder::msUntilDecided() const {
    if (mode_ == Mode::Ground || mode_ == Mode::DiscardRest || mode_ == Mode::DiscardUtf8 ||
        mode_ == Mode::DiscardMouse)
        return -1;
    return std::max(EscapeTimeoutMs - idleMs_, 0);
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
                emit(keys::function(byte - 'A' + 1));
                pending_.clear();
                mode_ = Mode::Ground;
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

        // Three bytes of button and position, each 32 or more; a terminal in UTF-8 mouse mode
        // sends a large position as a two-byte character.
        case Mode::MouseX10:
        case Mode::DiscardMouse:
            if (byte < 0x20) {
                if (mode_ == Mode::MouseX10) emitUnknown();
                mode_ = Mode::Ground;
                midCharacter_ = false;
                decodeByte(byte);
                return;
            }
            if (!midCharacter_ && !singleByte_ && byte >= 0xc2 && byte <= 0xdf) {
                midCharacter_ = true;
                return;
            }
            midCharacter_ = false;
            if (--needed_ > 0) return;
            if (mode_ == Mode::MouseX10) emitUnknown();  // the whole report is one refused key
            mode_ = Mode::Ground;
            pending_.clear();
            return;
    }
}

void KeyDecoder::finishCsi() {
    const auto final = static_cast<unsigned char>(pending_.back());
    const std::string_view params = std::string_view(pending_).substr(2, pending_.size() - 3);
    if (final == 'M' && params.empty()) {  // an X10 mouse report: its three bytes follow
        mode_ = Mode::MouseX10;
        needed_ = 3;
        midCharacter_ = false;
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
        if (final == '~' || final == '$' || final == '^' || final == '@') {
            if (anyDigit) key = tildeKey(number);
        } else {
            key = letterKey(final);
        }
    }
    if (key) {
        emit(*key);
        pending_.clear();
        mode_ = Mode::Ground;
    } else {
        emitUnknown();
    }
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
    if (key) {
        emit(*key);
        pending_.clear();
        mode_ = Mode::Ground;
    } else {
        emitUnknown();
    }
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
