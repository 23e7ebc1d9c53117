#pragma once

#include <string_view>

#include "finplan/finplan_state.h"

namespace finplan {

// How a typed figure is shown again: amounts kept in double precision show the double
// form of a picture (its overflow form says "D"), the rest the single form.
enum class FigureKind { Single, Amount };

// Reads a number with the entry field at row, column and shows it there again through
// its picture, ending the line.
float readFigure(FinplanState& state, int row, int column, std::string_view picture,
                 FigureKind kind = FigureKind::Single);

}  // namespace finplan
