#include "finplan/figure_entry.h"

#include "screenkit/screens/number_field.h"
#include "screenkit/text/pictures.h"

namespace finplan {

float readFigure(FinplanState& state, int row, int column, std::string_view picture, FigureKind kind) {
    auto& console = state.console;
    console.locate(row, column);
    const float typed = screenkit::readNumberField(state);
    console.locate(row, column);
    if (kind == FigureKind::Amount)
        console.printLine(screenkit::formatPicture(picture, {static_cast<double>(typed)}));
    else
        console.printLine(screenkit::formatPicture(picture, {typed}));
    return typed;
}

}  // namespace finplan
