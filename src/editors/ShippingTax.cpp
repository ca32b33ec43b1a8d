#include "editors/ShippingTax.h"

namespace cnf {

void SetShippingTax(Program& program) { (void)program; }

}  // namespace cnf
