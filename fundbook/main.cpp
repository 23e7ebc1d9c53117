#include "fundbook/fundbook_state.h"
#include "screenkit/help_menu.h"
#include "screenkit/terminal.h"

int main() {
    return screenkit::runInTerminal("fundbook", [](screenkit::Console& console) {
        fundbook::FundbookState state(console);
        state.helpFolders = screenkit::defaultHelpFolders();
        return fundbook::runFundbook(state);
    });
}
