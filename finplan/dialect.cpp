/*
 * Gathers the layout figures, wording and error callback that the shared screens take from this
 * program into one value.
 */
#include "finplan/dialect.h"

#include "finplan/error_handler.h"

namespace finplan {

screenkit::Dialect finplanDialect() {
    // Designated initializers have to keep the order in which Dialect declares its members, so a
    // new setting goes in at its declared place.
    return {
        .promptBlankWidth = 63,
        .pressEnter = {.column = 26, .blanksRowFirst = true, .clearsAfter = true},
        .titlePressEnter = {.column = 26, .blanksRowFirst = true, .clearsAfter = true},
        .entryEraseWidth = 14,
        .entryTakesMinus = true,
        .printoutQuestion = "Do you want a printout Y)es or <ENTER> ",
        .printoutClearsScreen = false,
        .helpMenuClearsScreen = true,
        .helpRuleColumn = 5,
        .helpRuleWidth = 68,
        .textColorPrompt = " Select Number (0 to 15) of Text Color or <ENTER> ",
        .fileNameRequestIndent = 7,
        .errorHandler = handleError,
    };
}

}  // namespace finplan
