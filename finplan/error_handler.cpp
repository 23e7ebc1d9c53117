/*
 * Chooses the response to a run-time error from its number, the place it arose and the menu
 * choice. The cases are tested in order; the two listing cases print a message and return to the
 * caller, while whatever reaches the end throws ReturnToMainMenu.
 */
#include "finplan/error_handler.h"

#include "screenkit/screens/error_handler.h"

namespace finplan {

namespace {
// The menu choice arrives as a float; whole numbers this small compare exactly with ==.
constexpr float LoadItem = 1;
constexpr float SaveItem = 4;
}  // namespace

void handleError(screenkit::ProgramState& state, int errorNumber, screenkit::ErrorPlace place, float menuChoice) {
    using screenkit::ErrorPlace;
    screenkit::Console& console = state.console;
    if (errorNumber == screenkit::ErrorDeviceFault) {
        screenkit::askToCheckPrinter(state);
        console.clearScreen();
        screenkit::abandonPrinting(state);
    }
    if (place == ErrorPlace::HelpDocument) {
        console.newLine();
        screenkit::helpDocumentMissing(state);
    }
    console.newLine();
    console.newLine();
    if (place == ErrorPlace::LoadListing && menuChoice == LoadItem) {
        console.printLine("      No data file/s with .BAL extension in current directory. ");
        return;
    }
    if (place == ErrorPlace::Load && menuChoice == LoadItem)
        screenkit::loadedFileMissing(state, "                          Press <ENTER> to continue ");
    if (place == ErrorPlace::SaveListing && menuChoice == SaveItem) {
        console.printLine("       No data file/s with .BAL extension in current directory  ");
        return;
    }
    if (place == ErrorPlace::Save && menuChoice == SaveItem) screenkit::invalidFileName(state);
    // Also reached when place and choice don't pair up: Save with choice 1 moves down two lines
    // and ends here without a message.
    throw screenkit::ReturnToMainMenu{};
}

}  // namespace finplan
