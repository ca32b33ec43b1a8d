#pragma once

#include "editors/AfterSelection.h"
#include "editors/Program.h"

namespace cnf {

// Selection E: window envelopes with the address tab position, or mailing
// labels (entry 33).
AfterSelection ChooseEnvelope(Program& program);

}  // namespace cnf
