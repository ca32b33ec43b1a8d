#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cnf {

// Whether an argument starts a subcommand rather than the full-screen run.
bool IsSubcommand(std::string_view argument);

// Standard input as set reads it: the text, or why it could not be read whole.
struct InputText {
  std::string text;
  std::string error;
};

// What a subcommand needs from the process around it.
struct SubcommandContext {
  std::string today;                     // mm-dd-yyyy, for the listing's title
  bool outputIsTerminal = false;         // control characters are shown escaped, no form feed
  std::function<InputText()> readInput;  // standard input, read by set without arguments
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

// Text in the locale's character set as CP437 bytes; the reason when some of
// it has no CP437 form or is not valid in the locale.
std::optional<std::string> LocaleToCp437(std::string_view text, std::string& reason);
// CP437 bytes in the locale's character set: bytes below 128 stay as they
// are; a character the locale cannot show becomes '?' and clears complete.
std::string Cp437ToLocale(std::string_view text, bool& complete);

}  // namespace cnf
