#pragma once

#include "editors/Program.h"
#include "editors/AfterSelection.h"

namespace cnf {

// Selection P: blank paper or pre-printed stationery with its start line
// (entries 31, 32).
AfterSelection ChoosePaper(Program& program);

}  // namespace cnf
