/*
 * Escapes the five characters that can end or open markup or a quoted attribute.
 */
#include "screenkit/text/markup.h"

namespace screenkit {

std::string markupText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Going byte by byte is enough: in UTF-8 the bytes of longer characters are all 128 or above.
    for (char ch : utf8) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out.push_back(ch);
        }
    }
    return out;
}

}  // namespace screenkit
