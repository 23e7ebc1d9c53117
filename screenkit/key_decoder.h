// Turns the bytes a terminal sends for typed keys into the console's key values.
// Pure code: it is fed bytes and the time that passed, and never touches a device.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace screenkit {

class KeyDecoder {
public:
    // How long an Escape may stand alone before it counts as the Escape key itself.
    static constexpr int EscapeTimeoutMs = 40;
    // A sequence longer than this is garbage; it is swallowed and decoding starts afresh.
    static constexpr std::size_t MaxSequenceLength = 32;
    // The scan code given to keys the programs do not know (they refuse them with a beep).
    static constexpr int UnknownScanCode = 0;

    // Bytes read from the terminal, in order; they may end in the middle of a sequence.
    void feed(std::string_view bytes);
    // Tells the decoder that this many milliseconds passed with no byte arriving.
    void elapse(int milliseconds);
    // Milliseconds until an unfinished sequence is decided, or -1 when none is held.
    int msUntilDecided() const;
    bool hasKey() const { return !keys_.empty(); }
    // The next key in the console's key form, "" when none is ready.
    std::string takeKey();

private:
    void decodeByte(unsigned char byte);
    void decideSequence();
    void finishCsi();
    void finishSs3(unsigned char final);
    void finishUtf8();
    void emit(std::string key) { keys_.push_back(std::move(key)); }
    void emitUnknown();

    enum class Mode { Ground, Escape, Csi, CsiLinuxFunction, Ss3, Utf8, DiscardCsi };
    Mode mode_ = Mode::Ground;
    std::string pending_;       // bytes of the unfinished sequence
    std::size_t utf8Needed_ = 0;
    int idleMs_ = 0;
    bool afterCarriageReturn_ = false;
    std::deque<std::string> keys_;
};

}  // namespace screenkit
