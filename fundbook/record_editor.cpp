#include "fundbook/record_editor.h"

namespace fundbook {

// Not built yet: the item returns straight to the menu.
void editRecords(FundbookState&) {}

}  // namespace fundbook
