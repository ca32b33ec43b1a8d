#pragma once

namespace cnf {

// Where a selection of the printed-output menu ends.
enum class AfterSelection { kPrintedOutputMenu, kMainMenu };

}  // namespace cnf
