// Code page 437, the programs' character set, and its Unicode look on a terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace screenkit {

char32_t cp437ToUnicode(unsigned char code);
// The code page 437 byte of a typed character, when the code page holds it.
std::optional<unsigned char> unicodeToCp437(char32_t ch);
void appendUtf8(std::string& out, char32_t ch);

// A terminal without UTF-8 is sent 7-bit bytes only: box lines come from its DEC
// line-drawing set (ESC ( 0), everything else outside ASCII as the nearest ASCII character.
struct SevenBitGlyph {
    char byte;
    bool lineDrawing;  // shown from the line-drawing set, where 0x5F-0x7E are graphics
};
SevenBitGlyph cp437ToSevenBit(unsigned char code);
// Text as it looks on the screen, where byte 0 is a blank.
std::string cp437ToUtf8(std::string_view text);
// Text as a file holds it, every byte a character of its own so that utf8ToCp437 gives
// the bytes back: byte 0 is NullSign, bytes 1 to 31 and 127 their code page 437 signs.
inline constexpr char32_t NullSign = 0x2400;  // the symbol for null
std::string cp437ToUtf8Exactly(std::string_view text);
// UTF-8 text (from a command line or a CSV file) as code page 437; nothing when it is
// not UTF-8 or holds a character the code page has not. A control character is refused;
// the signs cp437ToUtf8Exactly writes for the control bytes give those bytes.
std::optional<std::string> utf8ToCp437(std::string_view text);

// Every letter the code page has in both cases in its small form: A to Z and the
// accented and Greek capitals whose small letters it holds (\x90 É becomes \x82 é).
std::string cp437LowerCase(std::string_view text);

}  // namespace screenkit
