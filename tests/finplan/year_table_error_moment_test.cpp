// An arithmetic error in a yearly table reaches the error handler once the rows before
// it are on the screen, and before a pause the arithmetic did not get to.
#include <gtest/gtest.h>

#include <string>

#include "finplan/build_capital.h"
#include "finplan/finplan_state.h"
#include "finplan/retirement_income.h"
#include "finplan/savings_growth.h"
#include "support/scripted.h"

namespace {

using Screen = void (*)(finplan::FinplanState&);

struct AtTheHandler {
    std::size_t keysLeft;
    std::string lastYearShown;  // of the last table row in the print window
};

AtTheHandler runToTheHandler(const std::string& keys, Screen screen) {
    testing_support::ScriptedConsole t;
    finplan::FinplanState state{t.console};
    t.console.setPrintWindow(1, 25);
    t.backend.type(keys);
    EXPECT_THROW(screen(state), screenkit::ReturnToMainMenu) << t.dump();
    AtTheHandler at{t.backend.keysLeft(), ""};
    // The overflow form of wide figures wraps a row onto the next screen row.
    for (int r = 10; r <= 23; ++r) {
        const std::string text = testing_support::trimRight(t.row(r));
        if (text.size() > 7 && text.substr(0, 4) == "    ") at.lastYearShown = text.substr(4, 3);
    }
    return at;
}

// 1e19 growing 100 times a year leaves a double's range in year 145: row 144 is shown,
// and the handler comes before the pause under it.
TEST(YearTableErrorMoment, ErrorInTheYearAfterARowComesBeforeThePauseUnderIt) {
    const std::string elevenPauses(11, '\r');
    const struct {
        const char* name;
        const char* entries;
        Screen screen;
    } cases[] = {
        {"savings", "\r\r10000000000000000000\r\r9900\r200\r\r", finplan::savingsGrowthCalculator},
        {"retirement", "\r\r10000000000000000000\r9900\r\r200\r", finplan::retirementIncomeCalculator},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AtTheHandler at = runToTheHandler(c.entries + elevenPauses + "x", c.screen);
        EXPECT_EQ(at.keysLeft, 1u);
        EXPECT_EQ(at.lastYearShown, "144");
    }
}

// Year 13's interest is worked out after the pause under row 12, and overflows a single.
TEST(YearTableErrorMoment, CapitalErrorComesAfterThePauseUnderTheLastRow) {
    const AtTheHandler at =
        runToTheHandler("\r300000000000000000000000000000000000000\r12\r150\r\rx", finplan::buildCapitalCalculator);
    EXPECT_EQ(at.keysLeft, 1u);
    // The pause cleared the window; neither the rule nor the total line came.
    EXPECT_EQ(at.lastYearShown, "");
}

}  // namespace
