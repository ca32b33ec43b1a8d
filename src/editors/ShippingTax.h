#pragma once

#include "editors/Program.h"

namespace cnf {

// Letter S: whether sales tax is charged on shipping (entry 15).
void SetShippingTax(Program& program);

}  // namespace cnf
