#include "editors/Terms.h"

namespace cnf {

void CustomizeTerms(Program& program) { (void)program; }

}  // namespace cnf
