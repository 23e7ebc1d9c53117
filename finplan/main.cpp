#include <cstdio>
#include <string>

#include "finplan/commands.h"
#include "finplan/finplan_state.h"
#include "finplan/rescue_copy.h"
#include "screenkit/cli/command_line.h"
#include "screenkit/screens/help_menu.h"
#include "screenkit/terminal/terminal.h"

int main(int argc, char** argv) {
    if (auto status = screenkit::handleCommandLine(argc, argv, finplan::finplanCommandLine())) return *status;
    std::string rescueMessage;
    const int status = screenkit::runInTerminal("finplan", [&rescueMessage](screenkit::Console& console) {
        finplan::FinplanState state(console);
        state.helpFolders = screenkit::defaultHelpFolders();
        try {
            return finplan::runFinplan(state);
        } catch (const screenkit::TerminateRequested&) {
            // Stopped from outside: a statement never saved goes to a rescue file, then
            // the terminal is given back as on every way out.
            rescueMessage = finplan::writeRescueCopy(state);
            throw;
        }
    });
    // Said only now, with the terminal back, so that it stays visible.
    return screenkit::endOfRun(status, rescueMessage);
}
