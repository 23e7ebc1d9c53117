// finplan's columns, widths and texts in the shared screens, and its error handler.
#pragma once

#include "screenkit/screens/dialect.h"

namespace finplan {

screenkit::Dialect finplanDialect();

}  // namespace finplan
