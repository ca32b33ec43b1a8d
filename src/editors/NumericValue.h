#pragma once

// The typed-number reading moved beside the settings' rules, which bound it.
#include "settings/NumericValue.h"
