/*
 * Turns the given figures into an HTML table with a row for each, showing the option's name
 * wherever a figure has no label.
 */
#include "finplan/given_figures.h"

namespace finplan {

screenkit::HtmlTable givenFiguresTable(const std::vector<GivenFigure>& given) {
    screenkit::HtmlTable table{"What it was computed from", {"Figure", "Input", "Given"}, {false, false, true}, {}};
    for (const GivenFigure& figure : given)
        table.rows.push_back({{{figure.label.empty() ? figure.option : figure.label},
                               {figure.option, "input"},
                               {figure.value, "input_value", true}},
                              "input"});
    return table;
}

void labelGivenFigures(std::vector<GivenFigure>& given, const std::vector<std::string>& labels) {
    // With unequal counts a label could land beside the wrong figure, so none is set.
    if (labels.size() != given.size()) return;
    for (std::size_t k = 0; k < given.size(); ++k) given[k].label = labels[k];
}

}  // namespace finplan
