/*
 * Decodes terminal input one byte at a time with a state machine, so a sequence may be split
 * across reads. feed passes bytes to decodeByte, which either queues a key at once or gathers a
 * sequence in pending_ while mode_ says what kind it is; the finish methods turn a completed one
 * into a key. elapse settles what is still held once the input has been quiet long enough, which
 * is how a lone Escape is told from the start of a sequence. Finished keys wait in a queue until
 * takeKey removes them, oldest first.
 */
#include "screenkit/key_decoder.h"

#include <algorithm>
#include <optional>

#include "screenkit/console.h"
#include "screenkit/cp437.h"

namespace screenkit {

namespace {

constexpr unsigned char Esc = 0x1b;

// The three ranges do not overlap and together cover 0x20 to 0x7e. A control byte or one from 0x7f
// up is in none of them, and that breaks off a CSI sequence.
bool isCsiParameter(unsigned char b) { return b >= 0x30 && b <= 0x3f; }
bool isCsiIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2f; }
bool isFinal(unsigned char b) { return b >= 0x40 && b <= 0x7e; }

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
    // The numbering has a gap: 11 to 15 give function keys 1 to 5, 17 to 21 give 6 to 10 (17 - 11
    // = 6), and 16 gives no key.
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
    // Quiet time counts from the latest feed, so a sequence arriving in pieces is kept as long as
    // each gap stays under the timeout.
    idleMs_ = 0;
    for (char ch : bytes) decodeByte(static_cast<unsigned char>(ch));
}

void KeyDecoder::elapse(int milliseconds) {
    // Time adds up over calls: 25 ms and then 20 ms make 45, which reaches the limit of 40. A
    // negative time counts as 0.
    idleMs_ += std::max(milliseconds, 0);
    if (idleMs_ < EscapeTimeoutMs) return;
    // A line feed this late is a key of its own, not the second half of CR LF.
    afterCarriageReturn_ = false;
    if (mode_ != Mode::Ground) decideSequence();
}

int KeyDecoder::msUntilDecided() const {
    if (mode_ == Mode::Ground) return -1;
    // With an Escape held and 25 ms passed, the answer is 15.
    return std::max(EscapeTimeoutMs - idleMs_, 0);
}

std::string KeyDecoder::takeKey() {
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void KeyDecoder::emitUnknown() {
    // Leaves the decoder in Ground with nothing pending, so a caller can hand the byte that broke
    // a sequence straight to decodeByte as a fresh start.
    emit(keys::extended(UnknownScanCode));
    pending_.clear();
    mode_ = Mode::Ground;
}

void KeyDecoder::decideSequence() {
    if (mode_ == Mode::DiscardCsi) {  // already reported
        pending_.clear();
        mode_ = Mode::Ground;
    } else if (mode_ == Mode::Escape) {
        emit(keys::Escape);  // nothing followed: the Escape key itself
        pending_.clear();
        mode_ = Mode::Ground;
    } else {
        emitUnknown();  // a sequence cut short is swallowed whole
    }
}

void KeyDecoder::decodeByte(unsigned char byte) {
    // The flag lasts for one byte: it is read and cleared here, and a carriage return sets it
    // again. CR LF thus gives one Enter, even when split across two feeds, while CR CR or LF LF
    // gives two.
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
                // Control bytes not taken above, such as Tab, also pass through as one-character
                // keys.
                emit(std::string(1, static_cast<char>(byte)));
            } else if (byte >= 0xc2 && byte <= 0xf4) {
                // 0xc0 and 0xc1 could start nothing but overlong forms, and 0xf5 and up would go
                // past 0x10ffff, so they are left out. The lead byte tells how many bytes follow:
                // 0xc3 one, 0xe2 two, 0xf0 three.
                mode_ = Mode::Utf8;
                pending_.assign(1, static_cast<char>(byte));
                utf8Needed_ = byte < 0xe0 ? 1 : (byte < 0xf0 ? 2 : 3);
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
            } else if (byte >= 0x20 && byte < 0x7f) {
                emitUnknown();  // Alt with a key
            } else {
                // Escape typed just before another control key: both are keys.
                emit(keys::Escape);
                // The mode must be Ground before the byte is decoded again, or this case would
                // take it once more and recurse without end. ESC ESC [ A therefore gives Escape
                // and then Up.
                pending_.clear();
                mode_ = Mode::Ground;
                decodeByte(byte);
            }
            return;

        case Mode::Csi:
            // '[' is itself a final byte, so this test has to come before the next one. It applies
            // straight after ESC [, when two bytes are pending.
            if (pending_.size() == 2 && byte == '[') {
                mode_ = Mode::CsiLinuxFunction;  // the Linux console's F1-F5: ESC [ [ A-E
                pending_.push_back('[');
            } else if (byte == '$' || isFinal(byte)) {
                // '$' lies in the intermediate range but ends some rxvt keys, so it is accepted as
                // a last byte before intermediates are considered.
                pending_.push_back(static_cast<char>(byte));
                finishCsi();
            } else if (isCsiParameter(byte) || isCsiIntermediate(byte)) {
                pending_.push_back(static_cast<char>(byte));
                if (pending_.size() > MaxSequenceLength) {
                    emitUnknown();
                    // Set after emitUnknown, which has just put the mode back to Ground. Without
                    // it the remaining parameter bytes would come out as typed digits.
                    mode_ = Mode::DiscardCsi;  // the rest of it, up to its last byte, goes too
                    pending_.assign(1, static_cast<char>(Esc));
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
                // A final byte that names no key is consumed with the sequence; a byte that cannot
                // end it is decoded anew below.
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
                // Stored for the length limit alone: finishSs3 goes by the last byte, so ESC O 5 A
                // is a plain Up.
                pending_.push_back(static_cast<char>(byte));  // old xterms put a modifier here
            } else {
                emitUnknown();
                decodeByte(byte);
            }
            return;

        case Mode::DiscardCsi:
            if (isFinal(byte) || byte == '$') {
                pending_.clear();
                mode_ = Mode::Ground;
            } else if (!isCsiParameter(byte) && !isCsiIntermediate(byte)) {
                pending_.clear();
                mode_ = Mode::Ground;
                decodeByte(byte);
            }
            return;

        case Mode::Utf8:
            if (byte >= 0x80 && byte <= 0xbf) {
                pending_.push_back(static_cast<char>(byte));
                if (--utf8Needed_ == 0) finishUtf8();
            } else {
                // The byte that broke the character is not lost: 0xc3 followed by 'A' gives the
                // unknown key and then "A".
                emitUnknown();
                decodeByte(byte);
            }
            return;
    }
}

void KeyDecoder::finishCsi() {
    const auto final = static_cast<unsigned char>(pending_.back());
    // pending_ holds ESC, '[', the parameters and the last byte, so its size is at least 3 and the
    // subtraction cannot wrap. For ESC [ 1 ; 5 A the six bytes give "1;5".
    const std::string_view params = std::string_view(pending_).substr(2, pending_.size() - 3);
    std::optional<std::string> key;
    // Private sequences ("<", ">", "?", "=": mouse reports and the like) are no keys.
    if (params.empty() || (params[0] >= '0' && params[0] <= ';')) {
        int number = 0;
        bool anyDigit = false;
        for (char ch : params) {
            // Reading stops at the first ';', so modifiers are dropped: "15;5" and "15" both give
            // 15, function key 5.
            if (ch < '0' || ch > '9') break;
            anyDigit = true;
            // The cap keeps a long run of digits from overflowing int, and 1000 matches no key in
            // tildeKey.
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
        // The table is indexed from 'j' to 'y', sixteen letters for sixteen characters: 'j' is
        // '*', 'p' is '0' and 'y' is '9'.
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
    // Each following byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xe9.
    for (std::size_t i = 1; i < length; ++i) ch = (ch << 6) | (static_cast<unsigned char>(pending_[i]) & 0x3f);
    // A value below the smallest for its length is an overlong form: E0 80 80 decodes to 0, under
    // 0x800. Surrogates and values above 0x10ffff, such as F4 90 80 80, are refused as well.
    const char32_t smallest = length == 2 ? 0x80 : (length == 3 ? 0x800 : 0x10000);
    const bool valid = ch >= smallest && ch <= 0x10ffff && !(ch >= 0xd800 && ch <= 0xdfff);
    const std::optional<unsigned char> code = valid ? unicodeToCp437(ch) : std::nullopt;
    if (code) {
        emit(std::string(1, static_cast<char>(*code)));
        pending_.clear();
        mode_ = Mode::Ground;
    } else {
        emitUnknown();  // a character the code page does not hold is refused
    }
}

}  // namespace screenkit
