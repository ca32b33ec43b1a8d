#pragma once

#include <string>

#include "editors/Program.h"

namespace cnf {

// Letter D: asks for the printer to be made ready and prints every setting on one page.
void PrintSettingsList(Program& program);

}  // namespace cnf
