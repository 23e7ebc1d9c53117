// What the terminal is set up with beyond raw mode and the alternate screen: the
// character set it speaks, as the locale in the environment names it, and the input
// modes an earlier program may have left on.
#pragma once

#include <string_view>

#include "screenkit/terminal/key_decoder.h"

namespace screenkit {

struct TerminalCharset {
    bool utf8 = true;
    // Without UTF-8: what each byte 128-255 typed in the locale's character set stands for.
    KeyDecoder::SingleByteCharset highBytes{};
};

struct TerminalSetUp {
    TerminalCharset charset;
    // Mouse reports a program before us left switched on would arrive as keys; they are
    // switched off and stay off at the end, for that program is gone.
    bool mouseReportsOff = false;

    // The programs' own: the locale's character set, mouse reports off.
    static TerminalSetUp forPrograms();
};

// Every mouse reporting mode and encoding there is, off.
inline constexpr std::string_view MouseReportsOffSequence = "\x1b[?9;1000;1001;1002;1003;1005;1006;1015;1016l";

// From LC_ALL, LC_CTYPE and LANG, as setlocale would read them; the process's own locale
// is left as it is (number texts must not change with it).
TerminalCharset localeCharset();
// "UTF-8", "utf8" and the like, as nl_langinfo(CODESET) or a locale name spells it.
bool namesUtf8(std::string_view codeset);

}  // namespace screenkit
