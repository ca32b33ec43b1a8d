#include "app/CommandLine.h"

namespace cnf {

CommandAction ParseArguments(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) return CommandAction::kRun;
  if (arguments.size() == 1) {
    if (arguments[0] == "--help" || arguments[0] == "-h") return CommandAction::kHelp;
    if (arguments[0] == "--version") return CommandAction::kVersion;
  }
  return CommandAction::kUsageError;
}

std::string HelpText() {
  return std::string(kUsage) +
         "\n"
         "Sets up the ORVO-MAXI invoicing program: edits its settings file QX.CNF in the\n"
         "current folder on a full-screen menu, then starts the invoicing program QX.\n"
         "\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Choose a selection by its first letter; F1 goes back one menu; F10 at the main\n"
         "menu saves the settings and starts QX. Alt-1 ... Alt-0 act as F1 ... F10.\n"
         "Needs a terminal of at least 80 x 25. See cnf-qx21(1).\n";
}

std::string VersionText() { return "cnf-qx21 " CNF_VERSION " (settings file ORVO-MAXI 2.1)\n"; }

}  // namespace cnf
