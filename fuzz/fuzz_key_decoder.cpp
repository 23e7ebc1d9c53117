// The terminal key decoder on arbitrary byte streams and pauses, in UTF-8 and in a
// single-byte character set. Every key it gives is in the console's key form, an
// unfinished sequence is always decided once enough time passes, no input makes it hold
// keys it never hands out, and whatever came before, a line end after a pause leaves it
// typing plain text again. Inside a paste, enough time is the paste's second of silence.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "screenkit/console/console.h"
#include "screenkit/terminal/key_decoder.h"

namespace {

void checkKey(const std::string& key) {
    FUZZ_CHECK(key.size() == 1 || (key.size() == 2 && key[0] == '\0') || screenkit::keys::isClick(key));
}

void drain(screenkit::KeyDecoder& decoder) {
    while (decoder.hasKey()) checkKey(decoder.takeKey());
    FUZZ_CHECK(decoder.takeKey().empty());
}

void checkWaiting(const screenkit::KeyDecoder& decoder) {
    const int wait = decoder.msUntilDecided();
    FUZZ_CHECK(wait >= -1 && wait <= screenkit::KeyDecoder::PasteSilenceMs);
}

// Latin-1: bytes 0xA0-0xFF are characters, 0x80-0x9F C1 controls.
screenkit::KeyDecoder::SingleByteCharset latin1() {
    screenkit::KeyDecoder::SingleByteCharset charset{};
    for (std::size_t i = 0x20; i < charset.size(); ++i) charset[i] = static_cast<char32_t>(0x80 + i);
    return charset;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the character set.
    screenkit::KeyDecoder decoder = (data[0] & 1) ? screenkit::KeyDecoder(latin1()) : screenkit::KeyDecoder();
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // Chunks: a control byte gives the chunk's length (low 4 bits) and the pause after it
    // (high 4 bits, in steps of 8 ms), as a terminal delivers reads in pieces.
    while (!rest.empty()) {
        const auto control = static_cast<unsigned char>(rest[0]);
        rest.remove_prefix(1);
        const std::size_t length = std::min<std::size_t>(control & 0x0f, rest.size());
        decoder.feed(rest.substr(0, length));
        rest.remove_prefix(length);
        checkWaiting(decoder);
        if (control & 0x10) drain(decoder);
        decoder.elapse((control >> 4) * 8);
        checkWaiting(decoder);
    }
    drain(decoder);
    decoder.elapse(screenkit::KeyDecoder::PasteSilenceMs);
    FUZZ_CHECK(decoder.msUntilDecided() == -1);
    drain(decoder);
    // Whatever was left of a sequence, a line end closes it and the next digit is typed.
    decoder.feed("\r");
    drain(decoder);
    decoder.feed("7");
    FUZZ_CHECK(decoder.takeKey() == "7");
    FUZZ_CHECK(!decoder.hasKey() && decoder.msUntilDecided() == -1);
    return 0;
}
