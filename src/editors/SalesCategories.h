#pragma once

#include "editors/Program.h"

namespace cnf {

// Letter C: the eleven sales category names, entries 1 to 11.
void RenameSalesCategories(Program& program);

}  // namespace cnf
