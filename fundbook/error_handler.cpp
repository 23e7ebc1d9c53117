/*
 * Turns an error number, the place it arose and the menu item taken into a message, then decides
 * where control goes. A failed file listing under its own menu item returns to the caller;
 * whatever else comes back from the shared message screens ends in ReturnToMainMenu.
 */
#include "fundbook/error_handler.h"

#include "screenkit/screens/error_handler.h"

namespace fundbook {

namespace {
constexpr float LoadItem = 1;
constexpr float SaveItem = 6;
}  // namespace

void handleError(screenkit::ProgramState& state, int errorNumber, screenkit::ErrorPlace place, float menuChoice) {
    using screenkit::ErrorPlace;
    screenkit::Console& console = state.console;
    console.newLine();
    console.newLine();
    if (place == ErrorPlace::LoadListing && menuChoice == LoadItem) {
        console.printLine("      No data file/s with .FLD extension in current directory. ");
        return;
    }
    if (place == ErrorPlace::Load && menuChoice == LoadItem)
        screenkit::loadedFileMissing(state, "                        Press <ENTER> to continue ");
    // A device fault is tested whatever the place, since printing can fail from several screens,
    // and before the save and help messages.
    if (errorNumber == screenkit::ErrorDeviceFault) {
        screenkit::askToCheckPrinter(state);
        screenkit::abandonPrinting(state);
    }
    if (place == ErrorPlace::SaveListing && menuChoice == SaveItem) {
        console.printLine("       No data file/s with .FLD extension in current directory  ");
        return;
    }
    if (place == ErrorPlace::Save && menuChoice == SaveItem) screenkit::invalidFileName(state);
    if (place == ErrorPlace::HelpDocument) screenkit::helpDocumentMissing(state);
    throw screenkit::ReturnToMainMenu{};
}

}  // namespace fundbook
