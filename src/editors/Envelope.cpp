#include "editors/Envelope.h"

namespace cnf {

AfterSelection ChooseEnvelope(Program& program) { (void)program; return AfterSelection::kPrintedOutputMenu; }

}  // namespace cnf
