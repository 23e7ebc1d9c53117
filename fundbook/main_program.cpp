#include "fundbook/fundbook_state.h"

namespace fundbook {

int runFundbook(FundbookState&) { return 0; }

}  // namespace fundbook
