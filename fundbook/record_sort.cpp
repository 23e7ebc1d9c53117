#include "fundbook/record_sort.h"

namespace fundbook {

// Not built yet: the item returns straight to the menu.
void sortRecords(FundbookState&, int) {}

}  // namespace fundbook
