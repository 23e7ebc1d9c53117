// What a program tells the shared screens about itself: the columns, widths and texts
// in which its copy of a screen differs, and the error handler it installs. The library
// draws from these and never asks which program it serves.
#pragma once

#include <string_view>

namespace screenkit {

struct ProgramState;
enum class ErrorPlace;

// Shows the message for the error, place and menu choice, then returns (go on) or
// throws ReturnToMainMenu. Reached through raiseError, never directly.
using ErrorHandler = void (*)(ProgramState& state, int errorNumber, ErrorPlace place, float menuChoice);

// A " Press <ENTER> to Continue " wait on row 25.
struct PressEnterPrompt {
    int column;
    bool blanksRowFirst;  // row 25 is blanked from column 10 before the prompt
    bool clearsAfter;     // the print window is cleared once the key is in
};

struct Dialect {
    int promptBlankWidth;  // blanks written on row 25 from column 10 before a prompt
    PressEnterPrompt pressEnter;
    PressEnterPrompt titlePressEnter;  // the title screen's wait
    int entryEraseWidth;               // blanks Backspace writes over the numeric entry field
    bool entryTakesMinus;              // a "-" as the first character of an entry
    std::string_view printoutQuestion;
    bool printoutClearsScreen;  // after the printout question (and its header)
    bool helpMenuClearsScreen;
    int helpRuleColumn;
    int helpRuleWidth;
    std::string_view textColorPrompt;  // the colour dialog's second question
    int fileNameRequestIndent;         // blanks before the save dialog's name request
    ErrorHandler errorHandler;
};

}  // namespace screenkit
