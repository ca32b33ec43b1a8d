// cnf-qx21: the configuration utility of the ORVO-MAXI invoicing program.
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/CommandLine.h"
#include "app/MainMenu.h"
#include "app/Subcommands.h"
#include "platform/ProgramStart.h"
#include "platform/SystemPlatform.h"
#include "settings/SettingsFile.h"
#include "terminal/TerminalConsole.h"
#include "text/EscapeControls.h"

int main(int argc, char** argv) {
  using namespace cnf;
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  switch (ParseArguments(arguments)) {
    case CommandAction::kRun:
      break;
    case CommandAction::kSubcommand:
      return RunSubcommandProcess(arguments);
    case CommandAction::kHelp:
      return std::fputs(HelpText().c_str(), stdout) < 0 ? 1 : 0;
    case CommandAction::kVersion:
      return std::fputs(VersionText().c_str(), stdout) < 0 ? 1 : 0;
    case CommandAction::kUsageError:
      std::fprintf(stderr, "cnf-qx21: %s\n", UsageProblem(arguments).c_str());
      std::fputs(UsageText().c_str(), stderr);
      return 2;
  }
  // -C DIR: the run works in DIR as if started there, QX included.
  std::string folder;
  LeadingFolder(arguments, folder);
  if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "cnf-qx21: cannot work in %s: %s\n", folder.c_str(), std::strerror(errno));
    return 1;
  }
  // The character set only: texts stay in the program's own language and numbers
  // keep their decimal point.
  std::setlocale(LC_CTYPE, "");
  // A file size limit makes writes fail with EFBIG instead of killing us
  // halfway, so the settings file is never left half-written; QX gets it back.
  IgnoreSignalUntilStart(SIGXFSZ);

  // The terminal first: a start-up that cannot show the menu touches no file.
  Result<std::unique_ptr<TerminalConsole>> opened = TerminalConsole::Open();
  if (!opened) {
    std::fprintf(stderr, "cnf-qx21: %s\n", opened.error().c_str());
    return 1;
  }
  TerminalConsole& console = **opened;
  SystemPlatform platform([&console] { console.Restore(); });
  Program program(console, platform);
  SettingsOnDisk seen;
  if (const Result<> loaded = LoadSettings(program.settings, seen); !loaded) {
    console.Restore();
    std::fprintf(stderr, "cnf-qx21: settings file %s\n", EscapeControls(loaded.error()).c_str());
    return 1;
  }
  program.settingsOnDisk = std::move(seen);
  MainMenu(program);
}
