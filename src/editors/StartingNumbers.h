#pragma once

#include "editors/Program.h"

namespace cnf {

// Letter N: starting customer and invoice numbers, copies and the tax rate
// (entries 12, 13, 19, 30).
void SetStartingNumbers(Program& program);

}  // namespace cnf
