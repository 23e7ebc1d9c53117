/*
 * Drives the entry of a calculator's figures from one table of fields, so that labels, echoed
 * figures and printout share the same texts and pictures. Labels and reading are separate steps,
 * and they line up only when both get the same spacing and the first row matches.
 */
#include "finplan/figure_entry.h"

#include <string>

#include "screenkit/screens/error_handler.h"
#include "screenkit/screens/number_field.h"

namespace finplan {

float readFigure(FinplanState& state, int row, int column, std::string_view picture, FigureKind kind) {
    auto& console = state.console;
    console.locate(row, column);
    const float typed = screenkit::readNumberField(state);
    // Goes back to the start of the field so that the formatted figure is written over what was
    // typed; the caller still gets the value as read, not as formatted.
    console.locate(row, column);
    // The branches pass different types, double and float. A single conditional expression would
    // turn both into double.
    if (kind == FigureKind::Amount)
        console.printLine(screenkit::formatPicture(picture, {static_cast<double>(typed)}));
    else
        console.printLine(screenkit::formatPicture(picture, {typed}));
    return typed;
}

void printFigureLabels(screenkit::Console& console, FigureFields fields, int spacing) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Spacing counts rows from label to label: 2 leaves one empty row between them, 1 leaves
        // none, and nothing is added before the first.
        if (i > 0)
            for (int blank = 1; blank < spacing; ++blank) console.printLine();
        console.printLine(fields[i].label);
    }
}

// The first label lands on row 2, after one empty row, so reading has to start there.
bool openFigureEntry(FinplanState& state, FigureFields fields, int spacing) {
    screenkit::askPrintout(state, false);
    state.console.clearScreen();
    state.console.printLine();
    printFigureLabels(state.console, fields, spacing);
    return state.printoutOn == 1;
}

std::vector<float> readFigures(FinplanState& state, FigureFields fields, int firstRow, int column, int spacing) {
    std::vector<float> typed;
    int row = firstRow;
    for (const FigureField& field : fields) {
        typed.push_back(readFigure(state, row, column, field.picture, field.kind));
        row += spacing;
    }
    return typed;
}

screenkit::Printout enteredFiguresPrintout(std::string_view title, FigureFields fields,
                                           std::initializer_list<screenkit::PictureValue> values) {
    screenkit::Printout lines = {{std::string(title)}};
    const screenkit::PictureValue* value = values.begin();
    // Stops at the shorter of the two lists, so a field without a value is left out. A title and
    // three figures give seven rows, as an empty one precedes each figure.
    for (std::size_t i = 0; i < fields.size() && value != values.end(); ++i, ++value) {
        lines.emplace_back();
        lines.push_back({std::string(fields[i].label) + screenkit::formatPicture(fields[i].picture, {*value})});
    }
    return lines;
}

}  // namespace finplan
