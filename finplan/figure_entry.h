// How finplan's calculators take their figures: a table of labels and pictures, read
// one figure a row with the entry field.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "finplan/finplan_state.h"
#include "screenkit/screens/printout.h"
#include "screenkit/text/pictures.h"

namespace finplan {

// How a typed figure is shown again: amounts kept in double precision show the double
// form of a picture (its overflow form says "D"), the rest the single form.
enum class FigureKind { Single, Amount };

// Reads a number with the entry field at row, column and shows it there again through
// its picture, ending the line.
float readFigure(FinplanState& state, int row, int column, std::string_view picture,
                 FigureKind kind = FigureKind::Single);

// One figure of a calculator: the label it is typed beside and the picture it is shown in.
struct FigureField {
    std::string_view label;
    std::string_view picture;
    FigureKind kind = FigureKind::Single;
};
using FigureFields = std::span<const FigureField>;

// The labels from the cursor on, each ending its line, `spacing` lines apart.
void printFigureLabels(screenkit::Console& console, FigureFields fields, int spacing = 1);
// A table calculator's start: the printout question, then the screen cleared and the
// labels from row 2 on. True when the table goes to the printer too.
bool openFigureEntry(FinplanState& state, FigureFields fields, int spacing = 1);
// Reads the figures in order beside their labels: the first at firstRow, the next
// `spacing` rows further down, all typed at `column`.
std::vector<float> readFigures(FinplanState& state, FigureFields fields, int firstRow, int column,
                               int spacing = 1);

// The title, then for each figure an empty line and its label followed by the value
// through its picture.
screenkit::Printout enteredFiguresPrintout(std::string_view title, FigureFields fields,
                                           std::initializer_list<screenkit::PictureValue> values);

}  // namespace finplan
