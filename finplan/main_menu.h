// finplan's main menu screen and the geometry of its two menus.
#pragma once

#include "screenkit/screens/framed_menu.h"

namespace finplan {

screenkit::FramedMenu mainMenuLayout();
screenkit::FramedMenu netWorthMenuLayout();
void drawMainMenu(screenkit::ProgramState& state);

}  // namespace finplan
