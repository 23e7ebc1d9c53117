#include <cstdio>
#include <string>

#include "fundbook/commands.h"
#include "fundbook/fundbook_state.h"
#include "fundbook/rescue_copy.h"
#include "screenkit/cli/command_line.h"
#include "screenkit/screens/help_menu.h"
#include "screenkit/terminal/terminal.h"

int main(int argc, char** argv) {
    if (auto status = screenkit::handleCommandLine(argc, argv, fundbook::fundbookCommandLine())) return *status;
    std::string rescueMessage;
    const int status = screenkit::runInTerminal("fundbook", [&rescueMessage](screenkit::Console& console) {
        fundbook::FundbookState state(console);
        state.helpFolders = screenkit::defaultHelpFolders();
        try {
            return fundbook::runFundbook(state);
        } catch (const screenkit::TerminateRequested&) {
            // Stopped from outside: a portfolio never saved goes to a rescue file, then
            // the terminal is given back as on every way out.
            rescueMessage = fundbook::writeRescueCopy(state);
            throw;
        }
    });
    // Said only now, with the terminal back, so that it stays visible.
    return screenkit::endOfRun(status, rescueMessage);
}
