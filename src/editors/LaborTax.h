#pragma once

#include "editors/Program.h"

namespace cnf {

// Letter L: whether sales tax is charged on labor (entry 14).
void SetLaborTax(Program& program);

}  // namespace cnf
