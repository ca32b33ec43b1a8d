#include "app/SettingsListing.h"

namespace cnf {

void PrintSettingsList(Program& program) { (void)program; }

}  // namespace cnf
