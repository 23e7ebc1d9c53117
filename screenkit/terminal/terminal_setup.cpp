/*
 * Finds which characters the user's locale can encode, without changing the program's global
 * locale. The codeset comes from the locale itself or, if that cannot be loaded, from its name in
 * the environment. For other codesets than UTF-8, a table of the high bytes is built.
 */
#include "screenkit/terminal/terminal_setup.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cwchar>
#include <string>

namespace screenkit {

namespace {
// The locale name setlocale(LC_CTYPE, "") would take.
std::string_view ctypeLocaleName() {
    // An empty variable counts as unset, so the next one decides.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}
}  // namespace

bool namesUtf8(std::string_view codeset) {
    std::string letters;
    // "UTF-8" and "utf_8" both become "utf8".
    for (char ch : codeset)
        if (ch != '-' && ch != '_') letters += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return letters == "utf8";
}

TerminalCharset localeCharset() {
    TerminalCharset charset;
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        // A locale that is named but not installed still says its character set.
        const std::string_view name = ctypeLocaleName();
        const std::size_t dot = name.find('.');
        const std::string_view codeset = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
        // "ca_ES.UTF-8@valencia" is cut to "UTF-8"; a name without a dot gives no codeset and so
        // false.
        charset.utf8 = namesUtf8(codeset.substr(0, codeset.find('@')));
        return charset;  // without UTF-8, bytes above 127 are refused
    }
    charset.utf8 = namesUtf8(::nl_langinfo_l(CODESET, locale));
#ifdef __STDC_ISO_10646__  // wide characters are Unicode
    if (!charset.utf8) {
        // mbrtowc() takes no locale argument, so this thread's locale is switched, and put back
        // before the new one is freed.
        const locale_t previous = ::uselocale(locale);
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = static_cast<char>(b);
            wchar_t wide = 0;
            // A fresh state keeps an incomplete byte from affecting the next.
            std::mbstate_t state{};
            const bool one = std::mbrtowc(&wide, &byte, 1, &state) == 1;
            // Control characters below 0xa0 are stored as 0, like undecodable bytes.
            charset.highBytes[static_cast<std::size_t>(b - 0x80)] =
                one && wide >= 0xa0 ? static_cast<char32_t>(wide) : 0;
        }
        ::uselocale(previous);
    }
#endif
    ::freelocale(locale);
    return charset;
}

TerminalSetUp TerminalSetUp::forPrograms() { return {localeCharset(), true}; }

}  // namespace screenkit
