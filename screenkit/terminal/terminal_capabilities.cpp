/*
 * Turns a terminal type into the flags and strings that frames are drawn with. lookUpTerminal()
 * loads the terminfo entry, copies out what it needs and frees the entry again. The file-local
 * helper that fetches strings reads whichever entry setupterm() made current, so it must run
 * between that call and del_curterm(). The result holds either capabilities or a refusal, not
 * both.
 */
#include "screenkit/terminal/terminal_capabilities.h"

#include <cstring>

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

namespace {
// A string capability of the entry set up last; empty when it has none.
std::string stringCapability(const char* name) {
    const char* value = ::tigetstr(name);
    // tigetstr() answers null for an absent capability and -1 for a name that is not a string
    // capability; neither may be read as text.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

// Only xterm's form of rep is used: the character, then CSI n-1 b.
bool repeatsAsXterm(const std::string& rep) {
    if (rep.empty()) return false;
    // A run of seven must come out as 'x' and then six repeats.
    const char* sent = ::tiparm(rep.c_str(), 'x', 7);
    return sent != nullptr && std::strcmp(sent, "x\x1b[6b") == 0;
}
}  // namespace

TerminalLookUp lookUpTerminal(const char* term) {
    if (term == nullptr || *term == '\0')
        return {std::nullopt, "TERM is not set; set it to the type of this terminal (for example xterm)"};
    // Given somewhere to put the error, setupterm() returns on failure; with a null pointer it
    // would end the program.
    int error = 0;
    // Not found (0) or no database (-1): the entry is unknown, not refused.
    if (::setupterm(term, -1, &error) != OK) return {TerminalCapabilities::unknownTerminal(), {}};
    TerminalLookUp result;
    if (stringCapability("cup").empty()) {
        result.refusal = std::string("the terminal type \"") + term + "\" cannot place the cursor";
    } else {
        TerminalCapabilities capabilities;
        capabilities.backgroundColourErase = ::tigetflag("bce") > 0;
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
        result.capabilities = std::move(capabilities);
    }
    ::del_curterm(::set_curterm(nullptr));
    return result;
}

}  // namespace screenkit
