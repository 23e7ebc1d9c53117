#include "finplan/finplan_state.h"
#include "screenkit/command_line.h"
#include "screenkit/help_menu.h"
#include "screenkit/terminal.h"

int main(int argc, char** argv) {
    if (auto status = screenkit::handleCommandLine(
            argc, argv, "finplan",
            "finplan, the financial calculator: savings, loans, mortgages and a net worth statement."))
        return *status;
    return screenkit::runInTerminal("finplan", [](screenkit::Console& console) {
        finplan::FinplanState state(console);
        state.helpFolders = screenkit::defaultHelpFolders();
        return finplan::runFinplan(state);
    });
}
