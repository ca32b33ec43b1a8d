#pragma once

#include <string_view>

namespace cnf {

// The decimal number a typed text begins with: leading blanks skipped, then an
// optional sign, digits and at most one decimal point ("-.05" is -0.05, "07" is
// 7, "1.2.3" is 1.2). A text that does not begin with a number gives 0 (".",
// "..5", "x1", "- 5"). Bounds on typed numbers are checked on this value.
double NumericValue(std::string_view text);

}  // namespace cnf
