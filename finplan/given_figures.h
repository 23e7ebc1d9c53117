// What a calculator's page was computed from: the figures given on the command line, as
// the CSV's rows "input" hold them (the option's name and its figure's text).
#pragma once

#include <string>
#include <vector>

#include "screenkit/text/html_page.h"

namespace finplan {

struct GivenFigure {
    std::string label;   // as the screen asks for it, or empty
    std::string option;  // input: the option's name, or what the choice is of ("compounding")
    std::string value;   // input_value
};

// The table of the figures, rows "input".
screenkit::HtmlTable givenFiguresTable(const std::vector<GivenFigure>& given);

// The screen's labels put to the figures, in their order, when there is one for each.
void labelGivenFigures(std::vector<GivenFigure>& given, const std::vector<std::string>& labels);

}  // namespace finplan
