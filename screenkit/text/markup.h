// Text put into HTML or SVG markup.
#pragma once

#include <string>
#include <string_view>

namespace screenkit {

// UTF-8 text with &, <, >, " and ' written as character references, so that it stands as
// text in an element or in a quoted attribute.
std::string markupText(std::string_view utf8);

}  // namespace screenkit
