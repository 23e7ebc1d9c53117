// Turns the bytes a terminal sends for typed keys into the console's key values.
// Pure code: it is fed bytes and the time that passed, and never touches a device.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace screenkit {

class KeyDecoder {
public:
    // A terminal whose character set is one byte a character: the Unicode character each
    // byte 128-255 stands for, 0 where it stands for none (a C1 control, or unassigned).
    using SingleByteCharset = std::array<char32_t, 128>;

    KeyDecoder() = default;  // typed characters arrive in UTF-8
    explicit KeyDecoder(const SingleByteCharset& charset) : singleByte_(charset) {}

    // How long an Escape may stand alone before it counts as the Escape key itself.
    static constexpr int EscapeTimeoutMs = 40;
    // A paste that gets no byte for this long has ended, whether or not its end marker came.
    static constexpr int PasteSilenceMs = 1000;
    // A sequence longer than this is garbage; it is swallowed and decoding starts afresh.
    static constexpr std::size_t MaxSequenceLength = 32;
    // The scan code given to keys the programs do not know (they refuse them with a beep).
    static constexpr int UnknownScanCode = 0;

    // Bytes read from the terminal, in order; they may end in the middle of a sequence.
    void feed(std::string_view bytes);
    // Tells the decoder that this many milliseconds passed with no byte arriving.
    void elapse(int milliseconds);
    // Milliseconds until an unfinished sequence is decided, or -1 when none is held. The
    // rest of a sequence cut off by the time-out is swallowed when it comes, without a time-out.
    // Inside a paste, a beginning of its end marker waits for the rest however long it
    // takes, and the paste itself ends after PasteSilenceMs without a byte.
    int msUntilDecided() const;
    bool hasKey() const { return !keys_.empty(); }
    // The next key in the console's key form, "" when none is ready.
    std::string takeKey();

private:
    void decodeByte(unsigned char byte);
    void decodeCharacter(char32_t ch);
    void decideSequence();
    void finishCsi();
    void finishSs3(unsigned char final);
    void finishUtf8();
    void emit(std::string key) { keys_.push_back(std::move(key)); }
    void emitUnknown();
    // A key of a finished sequence: refused when Alt came with it (rxvt's ESC ESC [ A).
    void emitSequenceKey(std::string key);
    void finishSgrMouse(std::string_view params, bool pressed);
    void startDiscard(bool afterSs3);
    // Inside a paste, the bytes held are the start of its end marker.
    bool holdsPasteEnd() const;

    enum class Mode {
        Ground, Escape, Csi, CsiLinuxFunction, Ss3, Utf8, MouseX10,
        // What is left of something already reported as one key, arriving late:
        DiscardRest,    // a sequence: its parameters and its last byte
        DiscardUtf8,    // a character: its continuation bytes
        DiscardMouse,   // an X10 mouse report: its coordinate bytes
    };
    Mode mode_ = Mode::Ground;
    std::string pending_;       // bytes of the unfinished sequence
    std::size_t needed_ = 0;    // continuation bytes (UTF-8) or characters (X10 mouse) still to come
    bool pasting_ = false;       // between a paste's start marker and its end
    bool discardAfterSs3_ = false;
    bool alt_ = false;  // an Escape came before this sequence's own

    std::optional<SingleByteCharset> singleByte_;
    int idleMs_ = 0;
    bool afterCarriageReturn_ = false;
    std::deque<std::string> keys_;
};

}  // namespace screenkit
