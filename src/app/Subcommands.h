#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace cnf {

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

// A command's run: where the settings file is and what has been said (Subcommands.cpp).
struct CommandRun;

// One command of the command line, as dispatch, the usage, --help and the bash
// completion take it.
struct Command {
  std::string_view name;
  std::string_view usage;  // its forms in the usage: "get NAME... | get --all"
  bool usageLineOfItsOwn;  // the others share one line of the usage
  // Its lines in --help: "FORM\tWHAT IT DOES", a line without a tab going on with the one before.
  std::string_view help;
  std::string_view options;  // the options it takes, for the completion
  int (*run)(CommandRun& run, const std::vector<std::string_view>& arguments);
};

// Every command, in the order the usage and --help name them.
std::span<const Command> Commands();
// The command of that name; nullptr for none.
const Command* FindCommand(std::string_view name);

// The folder the leading -C options name, as git -C and make -C take them:
// each one relative to the one before; empty when there are none. Returns how
// many arguments they took, or nothing when a -C lacks its folder.
std::optional<std::size_t> LeadingFolder(const std::vector<std::string_view>& arguments,
                                         std::string& folder);

// Runs [-C DIR] COMMAND ARGS... on the settings file QX.CNF of the current
// folder or of DIR. Never touches the terminal; only set and reset write. A
// usage error (status 2) says what is wrong; the usage is for the caller to add.
SubcommandResult RunSubcommand(const std::vector<std::string_view>& arguments,
                               const SubcommandContext& context);

// Text in the locale's character set as CP437 bytes, or why it has none: some
// of it has no CP437 form or is not valid in the locale.
Result<std::string> LocaleToCp437(std::string_view text);

}  // namespace cnf
