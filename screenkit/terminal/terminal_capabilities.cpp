#include "screenkit/terminal/terminal_capabilities.h"

#include <cstdlib>
#include <cstring>
#include <span>

// Last: term.h defines a macro for every capability name.
#include <curses.h>
#include <term.h>

namespace screenkit {

std::array<char, 128> TerminalCapabilities::vt100LineDrawing() {
    std::array<char, 128> bytes{};
    for (int ch = 0x5f; ch <= 0x7e; ++ch) bytes[static_cast<std::size_t>(ch)] = static_cast<char>(ch);
    return bytes;
}

TerminalCapabilities TerminalCapabilities::unknownTerminal() {
    TerminalCapabilities capabilities;
    capabilities.backgroundColourErase = false;
    return capabilities;
}

std::array<char, 128> TerminalCapabilities::lineDrawingFromAcsc(std::string_view acsc) {
    std::array<char, 128> bytes{};
    // An odd byte at the end is dropped: "qAx" maps 'q' to 'A' and leaves 'x' at 0.
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
        const auto vt100 = static_cast<unsigned char>(acsc[i]);
        if (vt100 < bytes.size()) bytes[vt100] = acsc[i + 1];
    }
    return bytes;
}

char lineDrawingStandIn(char vt100) {
    switch (vt100) {
        case 'j': case 'k': case 'l': case 'm': case 'n': case 't': case 'u': case 'v': case 'w': case '`':
            return '+';
        case 'q': case 'o': case 'p': case 'r': case 's': return '-';
        case 'x': return '|';
        case 'a': return ':';
        case 'f': return '\'';
        case 'g': return '#';
        case '~': return 'o';
        case 'y': return '<';
        case 'z': return '>';
        case '{': return '*';
        case '|': return '!';
        case '}': return 'f';
        default: return vt100;
    }
}

std::string withoutPadding(std::string_view capability) {
    std::string out;
    for (std::size_t i = 0; i < capability.size(); ++i) {
        if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
            const std::size_t end = capability.find('>', i + 2);
            if (end != std::string_view::npos &&
                capability.substr(i + 2, end - i - 2).find_first_not_of("0123456789.*/") == std::string_view::npos) {
                i = end;
                continue;
            }
        }
        out += capability[i];
    }
    return out;
}

bool expandsNumbersOnly(std::string_view capability) {
    for (std::size_t i = 0; i < capability.size(); ++i) {
        if (capability[i] != '%') continue;
        if (++i == capability.size()) return false;
        const char op = capability[i];
        if (std::string_view("%cdoxXi+-*/m&|^=<>AO!~?te;").find(op) != std::string_view::npos) continue;
        if (op == 'p' || op == 'P' || op == 'g') {  // a parameter or a variable, named by one character
            if (++i == capability.size()) return false;
            continue;
        }
        if (op == '\'') {  // a character constant: %'c'
            if (i + 2 >= capability.size() || capability[i + 2] != '\'') return false;
            i += 2;
            continue;
        }
        if (op == '{') {  // a number constant: %{12}
            const std::size_t end = capability.find('}', i);
            if (end == std::string_view::npos ||
                capability.substr(i + 1, end - i - 1).find_first_not_of("0123456789") != std::string_view::npos)
                return false;
            i = end;
            continue;
        }
        // printf's form, %[[:]flags][width[.precision]][doxX]: only its number conversions.
        std::size_t end = i;
        if (capability[end] == ':') ++end;
        while (end < capability.size() && std::string_view("-+# 0123456789.").find(capability[end]) != std::string_view::npos)
            ++end;
        if (end == i || end == capability.size() || std::string_view("doxX").find(capability[end]) == std::string_view::npos)
            return false;
        i = end;
    }
    return true;
}

TerminalCapabilities TerminalCapabilities::within(const TerminalCapabilities& outer,
                                                  const TerminalCapabilities& multiplexer) {
    TerminalCapabilities both = multiplexer;
    both.colours = outer.colours && multiplexer.colours;
    both.blink = outer.blink && multiplexer.blink;
    both.bold = outer.bold && multiplexer.bold;
    both.reverse = outer.reverse && multiplexer.reverse;
    return both;
}

namespace {
// A string capability of the entry set up last, its padding left out; empty when it has none.
std::string stringCapability(const char* name) {
    const char* value = ::tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return withoutPadding(value);
}

bool hasString(const char* name) { return !stringCapability(name).empty(); }

// A parameterised string expanded with number parameters, once its form is known to take
// only numbers; nullopt for a string that would take anything else.
std::optional<std::string> expanded(const std::string& capability, int first, int second) {
    if (capability.empty() || !expandsNumbersOnly(capability)) return std::nullopt;
    const char* sent = ::tiparm(capability.c_str(), first, second);
    if (sent == nullptr) return std::nullopt;
    return std::string(sent);
}

// Only xterm's form of rep is used: the character, then CSI n-1 b.
bool repeatsAsXterm(const std::string& rep) { return expanded(rep, 'x', 7) == std::string("x\x1b[6b"); }

// The frames place the cursor with CSI row ; column H; a terminal that reads another form
// (the VT52's ESC Y, the ADM-3A's ESC =) would show them as garbage.
bool placesTheCursorTheAnsiWay(const std::string& cup) { return expanded(cup, 4, 9) == std::string("\x1b[5;10H"); }

// A mode switched by the entry's string: ours where the entry's holds it, else the
// entry's own (an older terminal's alternate screen is mode 47, not 1049).
std::string modeString(const std::string& entry, std::string_view ours) {
    if (entry.find(ours) != std::string::npos) return std::string(ours);
    return entry;
}

// As lookUpTerminal; `found` tells whether the database has the entry at all.
TerminalLookUp lookUpEntry(const char* term, bool& found) {
    found = false;
    if (term == nullptr || *term == '\0')
        return {std::nullopt, "TERM is not set; set it to the type of this terminal (for example xterm)"};
    int error = 0;
    const std::string cannotPlace = std::string("the terminal type \"") + term + "\" cannot place the cursor";
    found = ::setupterm(term, -1, &error) == OK;
    if (!found) {
        // The entry of a hard-copy terminal is read and kept, though refused.
        if (TERMINAL* read = ::set_curterm(nullptr)) ::del_curterm(read);
        // A hard-copy terminal (1) is refused; not found (0) or no database (-1): the entry
        // is unknown, not refused.
        if (error == 1) return {std::nullopt, cannotPlace};
        return {TerminalCapabilities::unknownTerminal(), {}};
    }
    TerminalLookUp result;
    const std::string cup = stringCapability("cup");
    if (cup.empty() || ::tigetflag("hc") > 0) {
        result.refusal = cannotPlace;
    } else if (!placesTheCursorTheAnsiWay(cup)) {
        result.refusal = std::string("the terminal type \"") + term +
                         "\" cannot place the cursor the ANSI way (ESC [ row ; column H) the programs need";
    } else {
        TerminalCapabilities capabilities;
        capabilities.backgroundColourErase = ::tigetflag("bce") > 0;
        capabilities.eraseToRowEnd = hasString("el");
        capabilities.eraseToScreenEnd = hasString("ed");
        capabilities.eraseCharacters = hasString("ech");
        capabilities.prepareLineDrawing = stringCapability("enacs");
        capabilities.lineDrawingOn = stringCapability("smacs");
        capabilities.lineDrawingOff = stringCapability("rmacs");
        const std::string acsc = stringCapability("acsc");
        if (capabilities.lineDrawingOn.empty() || capabilities.lineDrawingOff.empty() || acsc.empty()) {
            capabilities.lineDrawingOn.clear();
            capabilities.lineDrawingOff.clear();
            capabilities.prepareLineDrawing.clear();
            capabilities.lineDrawingBytes = {};
        } else {
            capabilities.lineDrawingBytes = TerminalCapabilities::lineDrawingFromAcsc(acsc);
        }
        capabilities.repeat = repeatsAsXterm(stringCapability("rep"));
        capabilities.autoWrap = ::tigetflag("am") > 0;
        capabilities.scrollsRegion = expanded(stringCapability("csr"), 4, 9) == std::string("\x1b[5;10r") &&
                                     expanded(stringCapability("indn"), 3, 0) == std::string("\x1b[3S") &&
                                     expanded(stringCapability("rin"), 3, 0) == std::string("\x1b[3T");
        capabilities.colours = hasString("setaf") && hasString("setab") && ::tigetnum("colors") >= 8;
        capabilities.blink = hasString("blink");
        capabilities.bold = hasString("bold");
        capabilities.reverse = hasString("rev");
        capabilities.hidesCursor = stringCapability("civis").find("\x1b[?25l") != std::string::npos &&
                                   stringCapability("cnorm").find("\x1b[?25h") != std::string::npos;
        const std::string smcup = stringCapability("smcup");
        const std::string rmcup = stringCapability("rmcup");
        if (!smcup.empty() && !rmcup.empty()) {
            capabilities.alternateScreenOn = modeString(smcup, "\x1b[?1049h");
            capabilities.alternateScreenOff = modeString(rmcup, "\x1b[?1049l");
        } else {
            capabilities.alternateScreenOn.clear();
            capabilities.alternateScreenOff.clear();
        }
        result.capabilities = std::move(capabilities);
    }
    ::del_curterm(::set_curterm(nullptr));
    return result;
}
}  // namespace

TerminalLookUp lookUpTerminal(const char* term) {
    bool found = false;
    return lookUpEntry(term, found);
}

TerminalEnvironment TerminalEnvironment::fromEnvironment() {
    auto set = [](const char* name) { return std::getenv(name) != nullptr; };
    const char* noColour = std::getenv("NO_COLOR");
    return {std::getenv("TERM"), set("TMUX"), set("STY"), noColour != nullptr && *noColour != '\0'};
}

TerminalLookUp lookUpTerminal(const TerminalEnvironment& environment) {
    TerminalLookUp result = lookUpTerminal(environment.term);
    if (!result.capabilities) return result;
    if (environment.inTmux || environment.inScreen) {
        // tmux's own entry, or GNU screen's, which tmux also reads: the first the system has.
        static constexpr std::array<const char*, 3> TmuxEntries = {"tmux-256color", "tmux", "screen"};
        static constexpr std::array<const char*, 1> ScreenEntries = {"screen"};
        const std::span<const char* const> names =
            environment.inTmux ? std::span<const char* const>(TmuxEntries) : std::span<const char* const>(ScreenEntries);
        std::optional<TerminalCapabilities> own;
        for (const char* name : names) {
            bool found = false;
            own = lookUpEntry(name, found).capabilities;
            if (found) break;
        }
        result.capabilities =
            TerminalCapabilities::within(*result.capabilities, own ? *own : TerminalCapabilities::unknownTerminal());
    }
    if (environment.noColour) result.capabilities->colours = false;
    return result;
}

}  // namespace screenkit
