// fundbook's columns, widths and texts in the shared screens, and its error handler.
#pragma once

#include "screenkit/screens/dialect.h"

namespace fundbook {

screenkit::Dialect fundbookDialect();

}  // namespace fundbook
