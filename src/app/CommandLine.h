#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cnf {

enum class CommandAction { kRun, kHelp, kVersion, kSubcommand, kUsageError };

// What the arguments ask for: no arguments, or -C DIR alone, run the utility;
// --help and --version answer and end; a subcommand's name, after any -C DIR,
// runs a subcommand (Subcommands.h); anything else is a usage error.
CommandAction ParseArguments(const std::vector<std::string_view>& arguments);

// The folder the leading -C options name, as git -C and make -C take them:
// each one relative to the one before; empty when there are none. Returns how
// many arguments they took, or nothing when a -C lacks its folder.
std::optional<std::size_t> LeadingFolder(const std::vector<std::string_view>& arguments,
                                         std::string& folder);

inline constexpr std::string_view kUsage =
    "usage: cnf-qx21 [-C DIR]\n"
    "       cnf-qx21 --help | --version\n"
    "       cnf-qx21 [-C DIR] list | get NAME... | get --all | reset | check\n"
    "       cnf-qx21 [-C DIR] set [--dry-run] [NAME=VALUE...]\n";
// What is wrong with arguments that ParseArguments calls a usage error, in a few words.
std::string UsageProblem(const std::vector<std::string_view>& arguments);
std::string HelpText();
std::string VersionText();

}  // namespace cnf
