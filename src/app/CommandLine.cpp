#include "app/CommandLine.h"

#include "app/Subcommands.h"

namespace cnf {

CommandAction ParseArguments(const std::vector<std::string_view>& arguments) {
  std::string folder;
  if (LeadingFolder(arguments, folder) == arguments.size()) return CommandAction::kRun;
  if (IsSubcommand(arguments[0])) return CommandAction::kSubcommand;
  if (arguments.size() == 1) {
    if (arguments[0] == "--help" || arguments[0] == "-h") return CommandAction::kHelp;
    if (arguments[0] == "--version") return CommandAction::kVersion;
  }
  return CommandAction::kUsageError;
}

std::optional<std::size_t> LeadingFolder(const std::vector<std::string_view>& arguments,
                                         std::string& folder) {
  folder.clear();
  std::size_t at = 0;
  while (at < arguments.size() && arguments[at] == "-C") {
    if (at + 1 >= arguments.size() || arguments[at + 1].empty()) return std::nullopt;
    const std::string_view next = arguments[at + 1];
    if (folder.empty() || next.starts_with('/')) {
      folder = next;
    } else {
      folder.append(folder.ends_with('/') ? "" : "/").append(next);
    }
    at += 2;
  }
  return at;
}

std::string UsageProblem(const std::vector<std::string_view>& arguments) {
  const std::string first(arguments.empty() ? std::string_view() : arguments[0]);
  if (first == "--help" || first == "-h" || first == "--version") {
    return first + " takes no arguments";
  }
  return (first.starts_with('-') ? "unknown option \"" : "unknown command \"") + first + "\"";
}

std::string HelpText() {
  return std::string(kUsage) +
         "\n"
         "Sets up the ORVO-MAXI invoicing program: edits its settings file QX.CNF in the\n"
         "current folder on a full-screen menu, then starts the invoicing program QX.\n"
         "\n"
         "  -C DIR     work in DIR as if started there: its QX.CNF, its QX; each -C\n"
         "             is taken from the folder the one before named\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Commands, without the screen and without starting QX:\n"
         "  list                 print the settings listing (the page D prints)\n"
         "  get NAME...          print each setting's value, one a line\n"
         "  get --all            print NAME=VALUE lines for every setting\n"
         "  set NAME=VALUE...    check the values as their screens do, then save them all\n"
         "                       or none, and print NAME: \"OLD\" -> \"NEW\" for each\n"
         "                       setting that changed (nothing: the file is untouched);\n"
         "                       without arguments, NAME=VALUE lines are read from\n"
         "                       standard input\n"
         "  set --dry-run ...    print the same lines, exit as set would, save nothing\n"
         "  reset                write the factory defaults\n"
         "  check                report each setting its screen would not accept\n"
         "NAME is a setting's name (category.1, tax.rate, graphics ...) or entry number.\n"
         "Values are in the locale's character set; the C and POSIX locales use UTF-8.\n"
         "Exit status: 0 done, 1 a refused value or a file error, 2 a usage error.\n"
         "\n"
         "Choose a selection by its first letter; F1 goes back one menu; F10 at the main\n"
         "menu saves the settings and starts QX. Alt-1 ... Alt-0 act as F1 ... F10.\n"
         "Needs a terminal of at least 80 x 25.\n"
         "\n"
         "D prints the list of settings with CUPS' lp on the printer named by LPDEST,\n"
         "else by PRINTER, else on the default destination (your own, set with\n"
         "lpoptions -d NAME, or the system's, set with lpadmin -d NAME).\n"
         "See cnf-qx21(1).\n";
}

std::string VersionText() { return "cnf-qx21 " CNF_VERSION " (settings file ORVO-MAXI 2.1)\n"; }

}  // namespace cnf
