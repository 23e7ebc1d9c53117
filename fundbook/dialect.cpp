#include "fundbook/dialect.h"

#include "fundbook/error_handler.h"

namespace fundbook {

screenkit::Dialect fundbookDialect() {
    return {
        .promptBlankWidth = 64,
        .pressEnter = {.column = 25, .blanksRowFirst = true, .clearsAfter = false},
        // The title's prompt is written over the shaded row without blanking it first.
        .titlePressEnter = {.column = 27, .blanksRowFirst = false, .clearsAfter = false},
        .entryEraseWidth = 13,
        .entryTakesMinus = false,
        .printoutQuestion = "Do you want a printout Y)es or <ENTER>  ",
        .printoutClearsScreen = true,
        .helpMenuClearsScreen = false,  // the main menu has cleared it already
        .helpRuleColumn = 2,
        .helpRuleWidth = 77,
        .textColorPrompt = " Select Number (0 to 15) of Text Color or <ENTER>   ",
        .fileNameRequestIndent = 8,
        .errorHandler = handleError,
    };
}

}  // namespace fundbook
