// What a terminal without UTF-8 shows for a code page 437 code: its 7-bit byte, or the
// character the DEC line-drawing set (ESC ( 0) holds under that byte, as libvterm draws it.
#pragma once

#include <string_view>

#include "screenkit/text/cp437.h"

namespace e2e {

inline char32_t lineDrawingGlyph(char byte) {
    // libvterm's set for the bytes 0x60-0x7E; the programs use no others.
    constexpr std::u32string_view Set = U"\u25c6\u2592\u2409\u240c\u240d\u240a\u00b0\u00b1\u2424\u240b\u2518\u2510"
                                        U"\u250c\u2514\u253c\u23ba\u23bb\u2500\u23bc\u23bd\u251c\u2524\u2534\u252c"
                                        U"\u2502\u2a7d\u2a7e\u03c0\u2260\u00a3\u00b7";
    return byte >= 0x60 && byte <= 0x7e ? Set[static_cast<std::size_t>(byte - 0x60)] : static_cast<char32_t>(byte);
}

inline char32_t shownWithoutUtf8(unsigned char code) {
    const screenkit::SevenBitGlyph glyph = screenkit::cp437ToSevenBit(code);
    return glyph.lineDrawing ? lineDrawingGlyph(glyph.byte) : static_cast<char32_t>(glyph.byte);
}

inline bool isBoxLine(char32_t ch) { return ch >= 0x2500 && ch <= 0x257f; }

}  // namespace e2e
