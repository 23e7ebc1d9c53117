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
std::string cp437ToUtf8(std::string_view text);
// UTF-8 text (from a command line or a CSV file) as code page 437; nothing when it is
// not UTF-8 or holds a character outside the printable ones the code page has.
std::optional<std::string> utf8ToCp437(std::string_view text);

}  // namespace screenkit
