#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace cnf {

// Whether an argument starts a subcommand rather than the full-screen run.
bool IsSubcommand(std::string_view argument);

// What a subcommand needs from the process around it.
struct SubcommandContext {
  std::string today;              // mm-dd-yyyy, for the listing's title
  bool outputIsTerminal = false;  // control characters are shown escaped, no form feed
  // Standard input, read by set without arguments: the text, or why it could not be read whole.
  std::function<Result<std::string>()> readInput;
};

struct SubcommandResult {
  int status = 0;  // 0 done, 1 refused or a file error, 2 usage error
  std::string out;
  std::string err;
};

// Runs [-C DIR] COMMAND ARGS... on the settings file QX.CNF of the current
// folder or of DIR. Never touches the terminal; only set and reset write.
SubcommandResult RunSubcommand(const std::vector<std::string_view>& arguments,
                               const SubcommandContext& context);

// The whole process side: locale, standard input and output, exit status.
int RunSubcommandProcess(const std::vector<std::string_view>& arguments);

// Text in the locale's character set as CP437 bytes, or why it has none: some
// of it has no CP437 form or is not valid in the locale.
Result<std::string> LocaleToCp437(std::string_view text);

}  // namespace cnf
