// Makes the bash completion of cnf-qx21 from its template, the command table
// and the settings description, so the completion knows every command, option
// and setting the program knows:
//   cnf-completion TEMPLATE OUTPUT
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/Subcommands.h"
#include "settings/SettingsSchema.h"

namespace {

void AddWord(std::string& words, std::string_view word) {
  if (!words.empty()) words += ' ';
  words += word;
}

// The placeholder replaced by text; false when the template lacks it.
bool Fill(std::string& text, std::string_view placeholder, const std::string& value) {
  const std::size_t at = text.find(placeholder);
  if (at == std::string::npos) return false;
  text.replace(at, placeholder.size(), value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cnf;
  if (argc != 3) {
    std::fputs("usage: cnf-completion TEMPLATE OUTPUT\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  if (!in) {
    std::fprintf(stderr, "cnf-completion: cannot read %s\n", argv[1]);
    return 1;
  }

  // The commands, the program's own options, and each command's options as a
  // bash array's elements ([get]='--all').
  std::string commands, programOptions, commandOptions;
  for (const Command& command : Commands()) {
    AddWord(commands, command.name);
    if (command.options.empty()) continue;
    AddWord(commandOptions,
            "[" + std::string(command.name) + "]='" + std::string(command.options) + "'");
  }
  for (const ProgramOption& option : ProgramOptions()) AddWord(programOptions, option.name);

  // Every name get and set take, and NAME=VALUE for each value of a setting
  // that takes one of a few.
  std::string names, choices;
  for (const SettingDescription& setting : kSettingDescriptions) {
    AddWord(names, setting.name);
    if (setting.form != SettingForm::kFlag) continue;
    for (std::string_view value : {kTrue, kFalse}) {
      AddWord(choices, std::string(setting.name) + "=" + std::string(value));
    }
  }
  AddWord(names, kGraphicsName);
  for (const GraphicsSet& set : kGraphicsSets) {
    AddWord(choices, std::string(kGraphicsName) + "=" + set.letter);
  }
  if (!Fill(text, "@COMMANDS@", commands) || !Fill(text, "@PROGRAM_OPTIONS@", programOptions) ||
      !Fill(text, "@COMMAND_OPTIONS@", commandOptions) || !Fill(text, "@NAMES@", names) ||
      !Fill(text, "@CHOICES@", choices)) {
    std::fprintf(stderr, "cnf-completion: %s lacks a placeholder\n", argv[1]);
    return 1;
  }

  std::ofstream out(argv[2], std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "cnf-completion: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
