#pragma once

#include "editors/Program.h"

namespace cnf {

// Letter T: the ten payment terms, entries 20 to 29.
void CustomizeTerms(Program& program);

}  // namespace cnf
