#include "editors/HeaderFooter.h"

namespace cnf {

AfterSelection EditHeader(Program& program) { (void)program; return AfterSelection::kPrintedOutputMenu; }
AfterSelection EditFooter(Program& program) { (void)program; return AfterSelection::kPrintedOutputMenu; }

}  // namespace cnf
