#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cnf {

enum class CommandAction { kRun, kHelp, kVersion, kSubcommand, kUsageError };

// What the arguments ask for: no arguments, or -C DIR alone, run the utility;
// --help and --version answer and end; a command's name, after any -C DIR,
// runs the command (Subcommands.h); anything else is a usage error.
CommandAction ParseArguments(const std::vector<std::string_view>& arguments);

// An option of the program's own, beside -C and the commands: it answers and ends.
struct ProgramOption {
  std::string_view name;
  std::string_view alias;  // another name, empty for none
  CommandAction action;
  std::string_view help;
};
std::span<const ProgramOption> ProgramOptions();

// The usage, from the program's options and the command table.
std::string UsageText();
// What is wrong with arguments that ParseArguments calls a usage error, in a few words.
std::string UsageProblem(const std::vector<std::string_view>& arguments);
std::string HelpText();
std::string VersionText();

// Runs a command as a process: the locale, standard input and output, the
// usage after a usage error; returns the exit status.
int RunSubcommandProcess(const std::vector<std::string_view>& arguments);

}  // namespace cnf
