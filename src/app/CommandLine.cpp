#include "app/CommandLine.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/Subcommands.h"
#include "platform/SystemPlatform.h"

namespace cnf {
namespace {

constexpr std::array kProgramOptions = {
    ProgramOption{"--help", "-h", CommandAction::kHelp, "show this help and exit"},
    ProgramOption{"--version", "", CommandAction::kVersion, "show the version and exit"},
};

constexpr std::string_view kAbout =
    "\n"
    "Sets up the ORVO-MAXI invoicing program: edits its settings file QX.CNF in the\n"
    "current folder on a full-screen menu, then starts the invoicing program QX.\n"
    "\n";
constexpr std::string_view kFolderHelp =
    "-C DIR\twork in DIR as if started there: its QX.CNF, its QX; each -C\n"
    "is taken from the folder the one before named";
constexpr std::string_view kCommandsHeading =
    "\n"
    "Commands, without the screen and without starting QX:\n";
constexpr std::string_view kHelpEnd =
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
// Where the texts of the options and of the commands start in --help, after their forms.
constexpr std::size_t kOptionWidth = 11;
constexpr std::size_t kCommandWidth = 21;

// The most set reads of standard input: the lines of get --all take a few KiB.
constexpr std::size_t kInputLimit = std::size_t{1} << 20;

const ProgramOption* FindOption(std::string_view name) {
  for (const ProgramOption& option : kProgramOptions) {
    if (name == option.name || (!option.alias.empty() && name == option.alias)) return &option;
  }
  return nullptr;
}

// Appends lines of help, each "FORM\tTEXT" or a further line of the text
// before, in two columns: the forms indented by two, their texts width further on.
void AppendHelpColumns(std::string& out, std::string_view lines, std::size_t width) {
  while (!lines.empty()) {
    const std::size_t end = std::min(lines.find('\n'), lines.size());
    const std::string_view line = lines.substr(0, end);
    lines.remove_prefix(std::min(end + 1, lines.size()));
    const std::size_t tab = line.find('\t');
    const std::string_view form = tab == std::string_view::npos ? "" : line.substr(0, tab);
    out.append("  ").append(form).append(width - form.size(), ' ');
    out.append(line.substr(tab == std::string_view::npos ? 0 : tab + 1)).append("\n");
  }
}

// Standard input for set: assignments come from a file or a pipe, never from
// someone left waiting at a terminal.
Result<std::string> ReadStandardInput() {
  std::string text;
  if (::isatty(STDIN_FILENO) == 1) return text;
  // read() rather than iostreams: their start-up costs every run of the
  // screens half a megabyte.
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      return Failure{std::string("cannot read standard input: ") + std::strerror(errno), errno};
    }
    if (got == 0) return text;
    text.append(chunk, static_cast<std::size_t>(got));
    if (text.size() > kInputLimit) {
      return Failure{"standard input holds more than 1 MiB, more than any settings need"};
    }
  }
}

}  // namespace

CommandAction ParseArguments(const std::vector<std::string_view>& arguments) {
  std::string folder;
  if (LeadingFolder(arguments, folder) == arguments.size()) return CommandAction::kRun;
  // A -C that lacks its folder is the command's to name.
  if (arguments[0] == "-C" || FindCommand(arguments[0])) return CommandAction::kSubcommand;
  const ProgramOption* option = FindOption(arguments[0]);
  if (option && arguments.size() == 1) return option->action;
  return CommandAction::kUsageError;
}

std::span<const ProgramOption> ProgramOptions() { return kProgramOptions; }

std::string UsageText() {
  constexpr std::string_view kLine = "\n       cnf-qx21 ";
  constexpr std::string_view kInFolder = "[-C DIR] ";
  std::string usage = "usage: cnf-qx21 [-C DIR]";
  usage += kLine;
  for (const ProgramOption& option : kProgramOptions) {
    if (&option != &kProgramOptions.front()) usage += " | ";
    usage += option.name;
  }
  // The commands that share a line, then those with a line of their own.
  for (const bool ownLine : {false, true}) {
    bool first = true;
    for (const Command& command : Commands()) {
      if (command.usageLineOfItsOwn != ownLine) continue;
      if (first || ownLine) {
        usage += kLine;
        usage += kInFolder;
      } else {
        usage += " | ";
      }
      usage += command.usage;
      first = false;
    }
  }
  usage += '\n';
  return usage;
}

std::string UsageProblem(const std::vector<std::string_view>& arguments) {
  const std::string first(arguments.empty() ? std::string_view() : arguments[0]);
  if (FindOption(first)) return first + " takes no arguments";
  return (first.starts_with('-') ? "unknown option \"" : "unknown command \"") + first + "\"";
}

std::string HelpText() {
  std::string help = UsageText();
  help += kAbout;
  AppendHelpColumns(help, kFolderHelp, kOptionWidth);
  for (const ProgramOption& option : kProgramOptions) {
    AppendHelpColumns(help, std::string(option.name) + "\t" + std::string(option.help),
                      kOptionWidth);
  }
  help += kCommandsHeading;
  for (const Command& command : Commands()) AppendHelpColumns(help, command.help, kCommandWidth);
  help += kHelpEnd;
  return help;
}

std::string VersionText() { return "cnf-qx21 " CNF_VERSION " (settings file ORVO-MAXI 2.1)\n"; }

int RunSubcommandProcess(const std::vector<std::string_view>& arguments) {
  // The character set only: texts stay in the program's language, numbers keep their point.
  std::setlocale(LC_CTYPE, "");
  // The C and POSIX locales (cron, env -i, ssh without LANG) read and write
  // UTF-8, as Python's UTF-8 mode does: their ASCII cannot hold an accented
  // letter, and a backup by get --all would come out empty.
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  if (locale && (std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  // A file size limit makes a write fail with EFBIG instead of killing us halfway.
  std::signal(SIGXFSZ, SIG_IGN);
  SystemPlatform platform({});
  SubcommandContext context;
  context.today = platform.Today();
  context.outputIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  context.readInput = [] { return ReadStandardInput(); };
  SubcommandResult result = RunSubcommand(arguments, context);
  if (result.status == 2) result.err += UsageText();
  std::fwrite(result.out.data(), 1, result.out.size(), stdout);
  std::fwrite(result.err.data(), 1, result.err.size(), stderr);
  if (std::fflush(stdout) != 0 && result.status == 0) {
    std::fprintf(stderr, "cnf-qx21: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return result.status;
}

}  // namespace cnf
