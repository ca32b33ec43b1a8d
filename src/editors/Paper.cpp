#include "editors/Paper.h"

namespace cnf {

AfterSelection ChoosePaper(Program& program) { (void)program; return AfterSelection::kPrintedOutputMenu; }

}  // namespace cnf
