#include "finplan/finplan_state.h"
#include "screenkit/help_menu.h"
#include "screenkit/terminal.h"

int main() {
    return screenkit::runInTerminal("finplan", [](screenkit::Console& console) {
        finplan::FinplanState state(console);
        state.helpFolders = screenkit::defaultHelpFolders();
        return finplan::runFinplan(state);
    });
}
