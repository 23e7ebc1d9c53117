#include <cstdio>
#include <string>

#include "fundbook/commands.h"
#include "fundbook/fundbook_state.h"
#include "fundbook/rescue_copy.h"
#include "screenkit/cli/command_line.h"
#include "screenkit/terminal/crash_rescue.h"
#include "screenkit/screens/help_menu.h"
#include "screenkit/terminal/terminal.h"

int main(int argc, char** argv) {
    if (auto status = screenkit::handleCommandLine(argc, argv, fundbook::fundbookCommandLine())) return *status;
    std::string rescueMessage;
    const int status = screenkit::runInTerminal("fundbook", [&rescueMessage](screenkit::Console& console) {
        fundbook::FundbookState state(console);
        state.helpFolders = screenkit::defaultHelpFolders();
        // Stopped from outside, crashed or out of memory: data never saved go to a rescue
        // file, then the terminal is given back as on every way out.
        screenkit::CrashRescue crash("fundbook", "the portfolio", ".FLD");
        // Ended by the user while a save had failed since the last good one: what could
        // not be saved goes where it can (the home folder, then /tmp), said as a stop's.
        const auto run = [&state, &rescueMessage] {
            const int ended = fundbook::runFundbook(state);
            if (state.saveFailedSinceGoodSave) rescueMessage = fundbook::writeRescueCopy(state);
            return ended;
        };
        fundbook::UnsavedBytesKept unsaved(state);
        return screenkit::runWithRescue(
            console, crash, run,
            [&unsaved](screenkit::CrashRescue& kept) {
                if (const auto bytes = unsaved.changed()) kept.update(*bytes);
            },
            [&state] { return fundbook::writeRescueCopy(state); }, rescueMessage);
    });
    // Said only now, with the terminal back, so that it stays visible.
    return screenkit::endOfRun(status, rescueMessage);
}
