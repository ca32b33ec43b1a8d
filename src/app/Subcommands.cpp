#include "app/Subcommands.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "app/CommandLine.h"
#include "app/SettingsListing.h"
#include "platform/SystemPlatform.h"
#include "settings/SettingText.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsSchema.h"
#include "text/CodePage437.h"

namespace cnf {
namespace {

constexpr std::string_view kProgram = "cnf-qx21: ";
constexpr std::array<std::string_view, 5> kCommands = {"list", "get", "set", "reset", "check"};

constexpr std::string_view kNothingSaved = "nothing was saved";
constexpr std::string_view kSaveFailed = "the settings could not be saved: ";
constexpr std::string_view kNotASettingsFile = ": not a settings file of ";
constexpr std::string_view kNoSet = "entries 16 to 18 hold none of the graphics sets A to F";
constexpr std::string_view kUnshowable =
    "some characters cannot be shown in this locale's character set and are shown as '?'";
// get prints nothing then: a '?' read back by set would replace the character for good.
constexpr std::string_view kUnshowableValues =
    "some values hold characters this locale's character set cannot show; nothing was printed "
    "(a UTF-8 locale shows them all, for example LC_ALL=C.UTF-8)";

// A run's state: where the file is and what has been said so far.
struct Run {
  std::string path;
  const SubcommandContext& context;
  SubcommandResult result;

  void Say(std::string_view message) { result.out.append(message).append("\n"); }
  void Complain(std::string_view message) {
    result.err.append(kProgram).append(message).append("\n");
  }
  int UsageError(std::string_view message = {}) {
    if (!message.empty()) Complain(message);
    result.err.append(kUsage);
    return result.status = 2;
  }
  int Failure(std::string_view message) {
    Complain(message);
    return result.status = 1;
  }
};

// The settings in the file; a missing file gives the factory defaults when
// missingIsDefaults, as a new machine has no file yet.
std::optional<SettingsTable> ReadSettings(Run& run, bool missingIsDefaults = false,
                                          int* entriesPresent = nullptr) {
  SettingsOnDisk found;
  if (const FileError error = ReadSettingsFile(found, run.path)) {
    run.Failure(*error);
    return std::nullopt;
  }
  if (!found.present) {
    if (missingIsDefaults) {
      SettingsTable table;
      SetFactoryDefaults(table);
      return table;
    }
    run.Failure(run.path + ": " + std::strerror(ENOENT));
    return std::nullopt;
  }
  std::optional<SettingsTable> table = ParseSettings(found.bytes);
  if (!table) run.Failure(run.path + std::string(kNotASettingsFile) + std::string(kVersionTag));
  if (entriesPresent) *entriesPresent = EntriesPresent(found.bytes);
  return table;
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return quoted;
}

int List(Run& run, const std::vector<std::string_view>& rest) {
  if (!rest.empty()) return run.UsageError("list takes no arguments");
  const std::optional<SettingsTable> table = ReadSettings(run);
  if (!table) return 1;
  bool complete = true;
  std::string page = Cp437ToLocale(SettingsListingPage(*table, run.context.today), complete);
  // On a terminal the form feed would only clear or scroll the screen.
  if (run.context.outputIsTerminal) std::erase(page, '\f');
  run.result.out += page;
  if (!complete) run.Complain(kUnshowable);
  return 0;
}

int Get(Run& run, const std::vector<std::string_view>& rest) {
  if (rest.empty()) return run.UsageError("get needs a setting's name, or --all");
  const bool all = rest.size() == 1 && rest[0] == "--all";
  if (!all && std::find(rest.begin(), rest.end(), "--all") != rest.end()) {
    return run.UsageError("get --all takes no names");
  }
  std::vector<std::string_view> names;
  if (all) {
    for (const SettingDescription& setting : kSettingDescriptions) names.push_back(setting.name);
  } else {
    for (std::string_view name : rest) {
      if (name != kGraphicsName && !FindSetting(name)) {
        return run.UsageError("no setting is named " + Quoted(name));
      }
      names.push_back(name);
    }
  }
  const std::optional<SettingsTable> table = ReadSettings(run);
  if (!table) return 1;

  bool complete = true;
  std::string out;
  const GraphicsSet* graphics = GraphicsSetOf(*table);
  for (std::string_view name : names) {
    std::string value;
    if (name == kGraphicsName) {
      if (!graphics) return run.Failure(std::string(kGraphicsName) + ": " + std::string(kNoSet));
      value = std::string{graphics->letter};
    } else {
      const SettingDescription& setting = *FindSetting(name);
      // The three characters go as one set letter when they form one.
      if (all && graphics && setting.form == SettingForm::kCharacter) {
        if (setting.entry != setting::kGraphicsLine) continue;
        name = kGraphicsName;
        value = std::string{graphics->letter};
      } else {
        value = Cp437ToLocale((*table)[setting.entry], complete);
      }
    }
    out += (all ? std::string(name) + "=" + value : value) + "\n";
  }
  if (!complete) return run.Failure(kUnshowableValues);
  run.result.out += out;
  return 0;
}

// One NAME=VALUE applied to the table; false with the reason said when refused.
bool Assign(Run& run, std::string_view assignment, SettingsTable& table,
            std::vector<std::string>& notes, bool& setsCharacters, bool& usage) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) {
    usage = true;
    run.Complain("set takes NAME=VALUE, not " + Quoted(assignment));
    return false;
  }
  // Blanks around the name are let be ("copies = 3" names copies); the value is
  // taken as written, since a text may start with blanks.
  std::string_view name = assignment.substr(0, equals);
  name.remove_prefix(std::min(name.find_first_not_of(" \t"), name.size()));
  name.remove_suffix(name.size() - std::min(name.find_last_not_of(" \t") + 1, name.size()));
  const std::string_view typed = assignment.substr(equals + 1);
  const SettingDescription* setting = FindSetting(name);
  if (name != kGraphicsName && !setting) {
    usage = true;
    run.Complain("no setting is named " + Quoted(name));
    return false;
  }
  std::string reason;
  const std::optional<std::string> value = LocaleToCp437(typed, reason);
  if (!value) {
    run.Complain(std::string(name) + ": " + Quoted(typed) + " refused: " + reason);
    return false;
  }
  if (!setting) {
    const GraphicsSet* set = FindGraphicsSet(*value);
    if (!set) {
      run.Complain(std::string(name) + ": " + Quoted(typed) +
                   " refused: must be A, B, C, D, E or F");
      return false;
    }
    StoreGraphicsSet(table, *set);
    return true;
  }
  // A value the entry already holds stays exactly as it is, unpadded as loaded
  // and unchecked, so the lines of get --all always go back unchanged.
  if (*value == table[setting->entry]) return true;
  const StoredValue result = StoreValue(*setting, *value);
  if (!result.stored) {
    run.Complain(std::string(name) + ": " + Quoted(typed) + " refused: " + result.refusal);
    return false;
  }
  if (setting->form == SettingForm::kCharacter) setsCharacters = true;
  for (const std::string& change : result.changes) {
    notes.push_back(std::string(name) + ": " + change);
  }
  table[setting->entry] = *result.stored;
  return true;
}

// Lines of standard input as assignments; blank lines, comment lines (starting
// with '#' after any blanks) and CR line ends are let be.
std::vector<std::string> InputAssignments(const SubcommandContext& context) {
  std::vector<std::string> lines;
  if (!context.readInput) return lines;
  const std::string input = context.readInput();
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    std::string line = input.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] != '#') lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

int Set(Run& run, const std::vector<std::string_view>& rest) {
  std::vector<std::string> fromInput;
  std::vector<std::string_view> assignments = rest;
  if (assignments.empty()) {
    fromInput = InputAssignments(run.context);
    if (fromInput.empty()) return run.UsageError("set needs NAME=VALUE, here or on standard input");
    assignments.assign(fromInput.begin(), fromInput.end());
  }
  std::optional<SettingsTable> table = ReadSettings(run, true);
  if (!table) return 1;
  const SettingsTable before = *table;

  bool refused = false, usage = false, setsCharacters = false;
  std::vector<std::string> notes;
  for (std::string_view assignment : assignments) {
    if (!Assign(run, assignment, *table, notes, setsCharacters, usage)) refused = true;
  }
  if (!refused && setsCharacters && !GraphicsSetOf(*table)) {
    run.Complain("graphics.line, graphics.left, graphics.right: " + std::string(kNoSet));
    refused = true;
  }
  if (refused) {
    run.Complain(kNothingSaved);
    return usage ? run.UsageError() : (run.result.status = 1);
  }
  for (const std::string& note : notes) run.Complain(note);
  if (*table == before) return 0;
  if (const FileError error = SaveSettings(*table, run.path)) {
    return run.Failure(std::string(kSaveFailed) + *error);
  }
  return 0;
}

int Reset(Run& run, const std::vector<std::string_view>& rest) {
  if (!rest.empty()) return run.UsageError("reset takes no arguments");
  SettingsTable table;
  SetFactoryDefaults(table);
  if (const FileError error = SaveSettings(table, run.path)) {
    return run.Failure(std::string(kSaveFailed) + *error);
  }
  return 0;
}

int Check(Run& run, const std::vector<std::string_view>& rest) {
  if (!rest.empty()) return run.UsageError("check takes no arguments");
  int present = SettingsTable::kEntryCount;
  const std::optional<SettingsTable> table = ReadSettings(run, false, &present);
  if (!table) return 1;
  bool complete = true;
  int findings = 0;
  if (present < SettingsTable::kEntryCount) {
    run.Say(run.path + ": the file ends after entry " + std::to_string(present) + "; entries " +
            std::to_string(present + 1) + " to " + std::to_string(SettingsTable::kEntryCount) +
            " read as their factory defaults");
    ++findings;
  }
  for (const SettingDescription& setting : kSettingDescriptions) {
    const std::string& value = (*table)[setting.entry];
    const StoredValue result = StoreValue(setting, value);
    const std::string where = run.path + ": " + std::string(setting.name) + " " +
                              Quoted(Cp437ToLocale(value, complete)) + ": ";
    if (!result.stored) {
      run.Say(where + result.refusal);
      ++findings;
    } else if (TrimTrailingBlanks(*result.stored) != TrimTrailingBlanks(value)) {
      run.Say(where + "its screen would store " +
              Quoted(Cp437ToLocale(TrimTrailingBlanks(*result.stored), complete)));
      ++findings;
    }
  }
  if (!GraphicsSetOf(*table)) {
    run.Say(run.path + ": " + std::string(kGraphicsName) + ": " + std::string(kNoSet));
    ++findings;
  }
  if (!complete) run.Complain(kUnshowable);
  return findings == 0 ? 0 : 1;
}

}  // namespace

bool IsSubcommand(std::string_view argument) {
  if (argument == "-C") return true;
  for (std::string_view command : kCommands) {
    if (argument == command) return true;
  }
  return false;
}

SubcommandResult RunSubcommand(const std::vector<std::string_view>& arguments,
                               const SubcommandContext& context) {
  Run run{std::string(kSettingsFileName), context, {}};
  std::string folder;
  const std::optional<std::size_t> used = LeadingFolder(arguments, folder);
  if (!used) {
    run.UsageError("-C needs a folder");
    return run.result;
  }
  if (!folder.empty()) run.path = folder + (folder.ends_with('/') ? "" : "/") + run.path;
  const std::size_t at = *used;
  if (at == arguments.size()) {
    run.UsageError("a command is missing after -C");
    return run.result;
  }
  const std::string_view command = arguments[at];
  const std::vector<std::string_view> rest(arguments.begin() + static_cast<long>(at) + 1,
                                           arguments.end());
  int status = 0;
  if (command == "list") {
    status = List(run, rest);
  } else if (command == "get") {
    status = Get(run, rest);
  } else if (command == "set") {
    status = Set(run, rest);
  } else if (command == "reset") {
    status = Reset(run, rest);
  } else if (command == "check") {
    status = Check(run, rest);
  } else {
    status = run.UsageError("unknown command " + Quoted(command));
  }
  run.result.status = status;
  return run.result;
}

int RunSubcommandProcess(const std::vector<std::string_view>& arguments) {
  // The character set only: texts stay in the program's language, numbers keep their point.
  std::setlocale(LC_CTYPE, "");
  // A file size limit makes a write fail with EFBIG instead of killing us halfway.
  std::signal(SIGXFSZ, SIG_IGN);
  SystemPlatform platform({});
  SubcommandContext context;
  context.today = platform.Today();
  context.outputIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  context.readInput = [] {
    // Assignments come from a file or a pipe, never from someone left waiting.
    if (::isatty(STDIN_FILENO) == 1) return std::string();
    // read() rather than iostreams: their start-up costs every run of the
    // screens half a megabyte.
    std::string input;
    char chunk[4096];
    for (;;) {
      const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      input.append(chunk, static_cast<std::size_t>(got));
    }
    return input;
  };
  SubcommandResult result = RunSubcommand(arguments, context);
  std::fwrite(result.out.data(), 1, result.out.size(), stdout);
  std::fwrite(result.err.data(), 1, result.err.size(), stderr);
  if (std::fflush(stdout) != 0 && result.status == 0) {
    std::fprintf(stderr, "cnf-qx21: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return result.status;
}

std::optional<std::string> LocaleToCp437(std::string_view text, std::string& reason) {
  std::string bytes;
  std::mbstate_t state{};
  std::size_t at = 0;
  while (at < text.size()) {
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, text.data() + at, text.size() - at, &state);
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
      reason = "it is not valid text in this locale's character set";
      return std::nullopt;
    }
    const std::size_t length = used == 0 ? 1 : used;
    const int byte = UnicodeToCp437(static_cast<char32_t>(wide));
    if (byte < 0) {
      reason = Quoted(text.substr(at, length)) + " has no form in code page 437";
      return std::nullopt;
    }
    bytes += static_cast<char>(byte);
    at += length;
  }
  return bytes;
}

std::string Cp437ToLocale(std::string_view text, bool& complete) {
  std::string out;
  out.reserve(text.size());
  std::mbstate_t state{};
  std::array<char, MB_LEN_MAX> buffer;
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 128) {
      out += ch;
      continue;
    }
    const std::size_t length =
        std::wcrtomb(buffer.data(), static_cast<wchar_t>(Cp437ToUnicode(b)), &state);
    if (length == static_cast<std::size_t>(-1)) {
      out += '?';
      complete = false;
      state = std::mbstate_t{};
    } else {
      out.append(buffer.data(), length);
    }
  }
  return out;
}

}  // namespace cnf
