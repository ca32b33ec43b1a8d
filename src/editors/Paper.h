#pragma once

#include "editors/AfterSelection.h"
#include "editors/Program.h"

namespace cnf {

// Selection P: blank paper or pre-printed stationery with its start line
// (entries 31, 32).
AfterSelection ChoosePaper(Program& program);

}  // namespace cnf
