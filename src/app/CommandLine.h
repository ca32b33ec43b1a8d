#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cnf {

enum class CommandAction { kRun, kHelp, kVersion, kSubcommand, kUsageError };

// What the arguments ask for: no arguments run the utility; --help and
// --version answer and end; -C or a subcommand's name runs a subcommand
// (Subcommands.h); anything else is a usage error.
CommandAction ParseArguments(const std::vector<std::string_view>& arguments);

inline constexpr std::string_view kUsage =
    "usage: cnf-qx21 [--help | --version]\n"
    "       cnf-qx21 [-C DIR] list | get NAME... | get --all | set [NAME=VALUE...] | reset | "
    "check\n";
// What is wrong with arguments that ParseArguments calls a usage error, in a few words.
std::string UsageProblem(const std::vector<std::string_view>& arguments);
std::string HelpText();
std::string VersionText();

}  // namespace cnf
