#include "fundbook/fundbook_state.h"
#include "screenkit/command_line.h"
#include "screenkit/help_menu.h"
#include "screenkit/terminal.h"

int main(int argc, char** argv) {
    if (auto status = screenkit::handleCommandLine(
            argc, argv, "fundbook", "fundbook, the fund manager: a portfolio of mutual funds kept in .FLD files."))
        return *status;
    return screenkit::runInTerminal("fundbook", [](screenkit::Console& console) {
        fundbook::FundbookState state(console);
        state.helpFolders = screenkit::defaultHelpFolders();
        return fundbook::runFundbook(state);
    });
}
