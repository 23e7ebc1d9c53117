// fundbook's main menu screen: nine items and the portfolio's counts.
#pragma once

#include "screenkit/screens/framed_menu.h"

namespace fundbook {

screenkit::FramedMenu mainMenuLayout();
void drawMainMenu(screenkit::ProgramState& state, int fundCount, int recordCount);

}  // namespace fundbook
