#pragma once

#include "editors/Program.h"

namespace cnf {

// Letter E: deletes CUSTOMER.DTA or INVOICE.DTA after a warning and a confirmation.
void EraseDataFiles(Program& program);

}  // namespace cnf
