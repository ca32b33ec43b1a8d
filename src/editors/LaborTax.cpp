#include "editors/LaborTax.h"

namespace cnf {

void SetLaborTax(Program& program) { (void)program; }

}  // namespace cnf
