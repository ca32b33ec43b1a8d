#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cnf {

enum class CommandAction { kRun, kHelp, kVersion, kUsageError };

// What the arguments ask for: no arguments run the utility; --help and
// --version answer and end; anything else is a usage error.
CommandAction ParseArguments(const std::vector<std::string_view>& arguments);

inline constexpr std::string_view kUsage = "usage: cnf-qx21 [--help | --version]\n";
std::string HelpText();
std::string VersionText();

}  // namespace cnf
