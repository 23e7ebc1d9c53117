// The program-wide values both programs keep, and the way errors reach the handler.
// Each program's own state struct derives from ProgramState, so every shared dialog
// takes the state by reference and nothing lives in globals.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "screenkit/console/console.h"
#include "screenkit/screens/dialect.h"
#include "screenkit/files/disk_file.h"

namespace screenkit {

// Where the program stands when an error occurs; the handler picks its message by it.
enum class ErrorPlace { Elsewhere, LoadListing, Load, SaveListing, Save, HelpDocument };

// Error numbers the programs raise. Only 25 is tested by number; files are told apart by place.
constexpr int ErrorOverflow = 6;
constexpr int ErrorDivisionByZero = 11;
constexpr int ErrorDeviceFault = 25;
constexpr int ErrorFileNotFound = 53;
constexpr int ErrorInputPastEnd = 62;
constexpr int ErrorBadFileName = 64;

// Thrown by the error handler to abandon all work in progress; the main menu loop
// catches it and draws the menu afresh.
struct ReturnToMainMenu {};

struct ProgramState {
    ProgramState(Console& console, const Dialect& dialect);
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    Console& console;
    const Dialect dialect;

    std::int16_t textColor = 0;
    std::int16_t backgroundColor = 3;
    float printoutOn = 0;
    std::string reportHeader;
    float menuChoice = 0;
    ErrorPlace errorPlace = ErrorPlace::Elsewhere;
    std::string currentFileName;
    std::string typedFileName;
    // The data file as this program last loaded or saved it.
    std::optional<KnownDataFile> knownDataFile;
    // A save failed since the data were last loaded or saved: ending the program then
    // writes a rescue copy of what could not be saved.
    bool saveFailedSinceGoodSave = false;
    std::string promptBlank;  // the dialect's blanks before each bottom-row prompt
    std::string exampleKey;   // finplan: the key waitExampleStep took last

    // Folders searched, in order, for the help documents.
    std::vector<std::filesystem::path> helpFolders;

    bool inErrorHandler = false;
    // The number of the error raised last (0 before any), as BASIC's ERR keeps it.
    int lastErrorNumber = 0;

    // The number the menu pointer highlights now, so that a refused digit can draw it
    // back in normal colours before the pointer starts again.
    int menuHighlightRow = 0;
    int menuHighlightColumn = 0;
    std::string menuHighlightNumber;

    // The user's colours: nearly every screen draws in them.
    void useTextColors() { console.setColors(textColor, backgroundColor); }
};

// Hands the error to the program's handler. Returns when the handler lets the
// interrupted dialog go on; throws ReturnToMainMenu when it abandons the work.
void raiseError(ProgramState& state, int errorNumber);

// An infinity or NaN is an arithmetic error and must never reach the screen.
template <typename T>
T checkFinite(ProgramState& state, T value) {
    if (!std::isfinite(value)) raiseError(state, ErrorOverflow);
    return value;
}

// Sets the error place for the steps of one dialog stage and restores it after.
class ErrorPlaceScope {
public:
    ErrorPlaceScope(ProgramState& state, ErrorPlace place) : state_(state), saved_(state.errorPlace) {
        state.errorPlace = place;
    }
    ~ErrorPlaceScope() { state_.errorPlace = saved_; }
    ErrorPlaceScope(const ErrorPlaceScope&) = delete;
    ErrorPlaceScope& operator=(const ErrorPlaceScope&) = delete;

private:
    ProgramState& state_;
    ErrorPlace saved_;
};

}  // namespace screenkit
