#include "app/Subcommands.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "app/SettingsListing.h"
#include "platform/FileError.h"
#include "settings/SettingText.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsSchema.h"
#include "text/CodePage437.h"
#include "text/EscapeControls.h"

namespace cnf {
namespace {

constexpr std::string_view kProgram = "cnf-qx21: ";

constexpr std::string_view kNothingSaved = "nothing was saved";
// get's option for every setting.
constexpr std::string_view kAll = "--all";
// set's option that says what would change and saves nothing.
constexpr std::string_view kDryRun = "--dry-run";
constexpr std::string_view kSaveFailed = "the settings could not be saved: ";
constexpr std::string_view kNotASettingsFile = ": not a settings file of ";
constexpr std::string_view kBlankPaper =
    "letterhead TRUE is blank paper, which is printed from start line 0";
constexpr std::string_view kNoSet = "entries 16 to 18 hold none of the graphics sets A to F";
constexpr std::string_view kUnshowable =
    "some characters cannot be shown in this locale's character set and are shown as '?'";
// get prints nothing then: a '?' read back by set would replace the character for good.
constexpr std::string_view kUnshowableValues =
    "some values hold characters this locale's character set cannot show; nothing was printed "
    "(a UTF-8 locale shows them all, for example LC_ALL=C.UTF-8)";

}  // namespace

// A command's run: where the file is and what has been said so far.
struct CommandRun {
  std::string path;
  const SubcommandContext& context;
  SubcommandResult result;

  // What a file holds reaches the terminal only as visible characters.
  void Say(std::string_view message) { result.out.append(EscapeControls(message)).append("\n"); }
  void Complain(std::string_view message) {
    result.err.append(kProgram).append(EscapeControls(message)).append("\n");
  }
  int UsageError(std::string_view message = {}) {
    if (!message.empty()) Complain(message);
    return result.status = 2;
  }
  int Fail(std::string_view message) {
    Complain(message);
    return result.status = 1;
  }
};

namespace {

// The settings in the file found; a missing file gives the factory defaults
// when missingIsDefaults, as a new machine has no file yet. get and set take
// the entries as the file holds them, blanks at both ends included; list and
// check as the screens load them.
Result<SettingsTable> SettingsOf(const CommandRun& run, const SettingsOnDisk& found,
                                 bool missingIsDefaults, EntryBlanks blanks) {
  if (!found.present) {
    if (!missingIsDefaults) return FileFailure(run.path, ENOENT);
    SettingsTable table;
    SetFactoryDefaults(table);
    return table;
  }
  std::optional<SettingsTable> parsed = ParseSettings(found.bytes, blanks);
  if (!parsed) {
    return Failure{run.path + std::string(kNotASettingsFile) + std::string(kVersionTag)};
  }
  return std::move(*parsed);
}

// The settings in the file, or nothing with the reason said.
std::optional<SettingsTable> ReadSettings(CommandRun& run, EntryBlanks blanks,
                                          SettingsOnDisk* read = nullptr) {
  Result<SettingsOnDisk> found = ReadSettingsFile(run.path);
  Result<SettingsTable> table =
      found ? SettingsOf(run, *found, false, blanks) : Result<SettingsTable>(found.failure());
  if (!table) {
    run.Fail(table.error());
    return std::nullopt;
  }
  if (read) *read = std::move(*found);
  return std::move(*table);
}

// CP437 text in the locale's character set, a '?' for each character it
// cannot show; complete is cleared then.
std::string InLocale(std::string_view cp437, bool& complete) {
  Converted shown = FromCp437(cp437, Charset::kLocale, Unconvertible::kQuestionMark);
  complete = complete && shown.Complete();
  return std::move(shown.text);
}

// Each line of a command's output as a terminal may show it; into a pipe or a
// file the bytes go as they are.
std::string ForOutput(const CommandRun& run, std::string text) {
  if (!run.context.outputIsTerminal) return text;
  std::string shown;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    shown += EscapeControls(std::string_view(text).substr(start, end - start));
    if (end < text.size()) shown += '\n';
    start = end + 1;
  }
  return shown;
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return quoted;
}

// name inside folder: one slash between them.
std::string InFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.ends_with('/')) path += '/';
  return path.append(name);
}

int List(CommandRun& run, const std::vector<std::string_view>& rest) {
  if (!rest.empty()) return run.UsageError("list takes no arguments");
  const std::optional<SettingsTable> table = ReadSettings(run, EntryBlanks::kTrimmed);
  if (!table) return 1;
  bool complete = true;
  std::string page = InLocale(SettingsListingPage(*table, run.context.today), complete);
  // On a terminal the form feed would only clear or scroll the screen.
  if (run.context.outputIsTerminal) std::erase(page, '\f');
  run.result.out += ForOutput(run, std::move(page));
  if (!complete) run.Complain(kUnshowable);
  return 0;
}

int Get(CommandRun& run, const std::vector<std::string_view>& rest) {
  if (rest.empty()) return run.UsageError("get needs a setting's name, or --all");
  const bool all = rest.size() == 1 && rest[0] == kAll;
  if (!all && std::find(rest.begin(), rest.end(), kAll) != rest.end()) {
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
  const std::optional<SettingsTable> table = ReadSettings(run, EntryBlanks::kKept);
  if (!table) return 1;

  bool complete = true;
  std::string out;
  const GraphicsSet* graphics = GraphicsSetOf(*table);
  for (std::string_view name : names) {
    std::string value;
    if (name == kGraphicsName) {
      if (!graphics) return run.Fail(std::string(kGraphicsName) + ": " + std::string(kNoSet));
      value = std::string{graphics->letter};
    } else {
      const SettingDescription& setting = *FindSetting(name);
      // The three characters go as one set letter when they form one.
      if (all && graphics && setting.form == SettingForm::kCharacter) {
        if (setting.entry != setting::kGraphicsLine) continue;
        name = kGraphicsName;
        value = std::string{graphics->letter};
      } else {
        value = InLocale((*table)[setting.entry], complete);
      }
    }
    out += (all ? std::string(name) + "=" + value : value) + "\n";
  }
  if (!complete) return run.Fail(kUnshowableValues);
  run.result.out += ForOutput(run, std::move(out));
  return 0;
}

// The entries assignments name, and those they change.
struct Touched {
  std::array<bool, SettingsTable::kEntryCount + 1> named{}, changed{};
  bool AnyChanged(int first, int last) const {
    return std::find(changed.begin() + first, changed.begin() + last + 1, true) !=
           changed.begin() + last + 1;
  }
};

// One NAME=VALUE applied to the table; false with the reason said when refused.
bool Assign(CommandRun& run, std::string_view assignment, SettingsTable& table,
            std::vector<std::string>& notes, Touched& touched, bool& usage) {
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
  const Result<std::string> value = LocaleToCp437(typed);
  if (!value) {
    run.Complain(std::string(name) + ": " + Quoted(typed) + " refused: " + value.error());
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
  touched.named[setting->entry] = true;
  // A value the entry already holds stays exactly as it is, unpadded as loaded
  // and unchecked, so the lines of get --all always go back unchanged.
  if (*value == table[setting->entry]) return true;
  const StoredValue result = StoreValue(*setting, *value);
  if (!result.stored) {
    run.Complain(std::string(name) + ": " + Quoted(typed) + " refused: " + result.refusal);
    return false;
  }
  touched.changed[setting->entry] = true;
  for (const std::string& change : result.changes) {
    notes.push_back(std::string(name) + ": " + change);
  }
  table[setting->entry] = *result.stored;
  return true;
}

// Lines of standard input as assignments; blank lines, comment lines (starting
// with '#' after any blanks) and CR line ends are let be.
std::vector<std::string> InputAssignments(const std::string& input) {
  std::vector<std::string> lines;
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

// One line for each setting that differs, in entry order: NAME: "OLD" -> "NEW",
// each value between double quotes (blanks at its ends and the empty value stay
// visible) and otherwise as get prints it. Entries 16 to 18 are one graphics
// line where both sides hold a set.
std::string ChangeLines(const SettingsTable& before, const SettingsTable& after, bool& complete) {
  std::string lines;
  const auto say = [&](std::string_view name, std::string_view old, std::string_view now) {
    lines.append(name).append(": ").append(Quoted(InLocale(old, complete)));
    lines.append(" -> ").append(Quoted(InLocale(now, complete))).append("\n");
  };
  const GraphicsSet* setBefore = GraphicsSetOf(before);
  const GraphicsSet* setAfter = GraphicsSetOf(after);
  bool graphicsSaid = false;
  for (const SettingDescription& setting : kSettingDescriptions) {
    const std::string& old = before[setting.entry];
    const std::string& now = after[setting.entry];
    if (old == now) continue;
    if (setting.form == SettingForm::kCharacter && setBefore && setAfter) {
      if (!graphicsSaid) say(kGraphicsName, {&setBefore->letter, 1}, {&setAfter->letter, 1});
      graphicsSaid = true;
    } else {
      say(setting.name, old, now);
    }
  }
  return lines;
}

int Set(CommandRun& run, const std::vector<std::string_view>& arguments) {
  bool dryRun = false;
  std::vector<std::string_view> assignments;
  for (std::string_view argument : arguments) {
    if (argument == kDryRun) {
      dryRun = true;
    } else {
      assignments.push_back(argument);
    }
  }
  std::vector<std::string> fromInput;
  if (assignments.empty()) {
    const Result<std::string> input =
        run.context.readInput ? run.context.readInput() : Result<std::string>(std::string());
    if (!input) return run.Fail(input.error() + "; " + std::string(kNothingSaved));
    fromInput = InputAssignments(*input);
    if (fromInput.empty()) return run.UsageError("set needs NAME=VALUE, here or on standard input");
    assignments.assign(fromInput.begin(), fromInput.end());
  }
  // Read, checked and saved under the writer's lock: no other change comes between.
  bool refused = false, usage = false, decided = false, complete = true;
  std::vector<std::string> notes;
  std::string changes;
  SettingsOnDisk seen;
  const Result<> saved = ChangeSettings(
      [&](const SettingsOnDisk& now, std::optional<SettingsTable>& save) -> Result<> {
        Result<SettingsTable> read = SettingsOf(run, now, true, EntryBlanks::kKept);
        if (!read) return read.failure();
        SettingsTable& table = *read;
        const SettingsTable before = table;
        Touched touched;
        notes.clear();
        for (std::string_view assignment : assignments) {
          if (!Assign(run, assignment, table, notes, touched, usage)) refused = true;
        }
        if (!refused && touched.AnyChanged(setting::kGraphicsLine, setting::kGraphicsRight) &&
            !GraphicsSetOf(table)) {
          run.Complain("graphics.line, graphics.left, graphics.right: " + std::string(kNoSet));
          refused = true;
        }
        if (!refused && touched.AnyChanged(setting::kLetterhead, setting::kStartLine) &&
            !PaperFitsStartLine(table)) {
          // One side named alone is answered as the paper screen answers it: a start
          // line means stationery, the letterhead blank paper from the top.
          const bool letterhead = touched.named[setting::kLetterhead];
          const bool startLine = touched.named[setting::kStartLine];
          if (letterhead && startLine) {
            run.Complain("letterhead, start-line: " + std::string(kBlankPaper));
            refused = true;
          } else if (startLine) {
            table[setting::kLetterhead] = kFalse;
            notes.push_back("letterhead: stored as FALSE, since a start line is for stationery");
          } else {
            table[setting::kStartLine] = kBlankPaperStartLine;
            notes.push_back("start-line: stored as " + std::string(kBlankPaperStartLine) +
                            ", since blank paper is printed from the top");
          }
        }
        if (refused) return {};  // nothing to save
        decided = true;
        complete = true;
        changes = ChangeLines(before, table, complete);
        // A run that changes nothing leaves the file as it is, its time too.
        if (!dryRun && table != before) save = std::move(table);
        return {};
      },
      seen, run.path);
  if (refused) {
    run.Complain(kNothingSaved);
    return usage ? run.UsageError() : (run.result.status = 1);
  }
  for (const std::string& note : notes) run.Complain(note);
  if (!saved) {
    return run.Fail((decided ? std::string(kSaveFailed) : std::string()) + saved.error());
  }
  run.result.out += ForOutput(run, std::move(changes));
  if (!complete) run.Complain(kUnshowable);
  return 0;
}

int Reset(CommandRun& run, const std::vector<std::string_view>& rest) {
  if (!rest.empty()) return run.UsageError("reset takes no arguments");
  SettingsTable table;
  SetFactoryDefaults(table);
  if (const Result<> saved = SaveSettings(table, run.path); !saved) {
    return run.Fail(std::string(kSaveFailed) + saved.error());
  }
  return 0;
}

int Check(CommandRun& run, const std::vector<std::string_view>& rest) {
  if (!rest.empty()) return run.UsageError("check takes no arguments");
  SettingsOnDisk found;
  const std::optional<SettingsTable> table = ReadSettings(run, EntryBlanks::kTrimmed, &found);
  if (!table) return 1;
  bool complete = true;
  int findings = 0;
  if (const int present = EntriesPresent(found.bytes); present < SettingsTable::kEntryCount) {
    run.Say(run.path + ": the file ends after entry " + std::to_string(present) + "; entries " +
            std::to_string(present + 1) + " to " + std::to_string(SettingsTable::kEntryCount) +
            " read as their factory defaults");
    ++findings;
  }
  // A save cut short in place leaves the old file's tail after the new entries.
  if (const int extra = LinesAfterLastEntry(found.bytes); extra > 0) {
    run.Say(
        run.path + ": " + std::to_string(extra) +
        (extra == 1 ? " line after entry 46 is not read" : " lines after entry 46 are not read"));
    ++findings;
  }
  const auto quoted = [&](int entry) { return Quoted(InLocale((*table)[entry], complete)); };
  for (const SettingDescription& setting : kSettingDescriptions) {
    const std::optional<StoredValue> finding = ScreenFinding(setting, (*table)[setting.entry]);
    if (!finding) continue;
    const std::string where =
        run.path + ": " + std::string(setting.name) + " " + quoted(setting.entry) + ": ";
    if (!finding->stored) {
      run.Say(where + finding->refusal);
    } else {
      run.Say(where + "its screen would store " +
              Quoted(InLocale(TrimTrailingBlanks(*finding->stored), complete)));
    }
    ++findings;
  }
  if (!GraphicsSetOf(*table)) {
    run.Say(run.path + ": " + std::string(kGraphicsName) + ": " + std::string(kNoSet));
    ++findings;
  }
  if (!PaperFitsStartLine(*table)) {
    run.Say(run.path + ": letterhead " + quoted(setting::kLetterhead) + ", start-line " +
            quoted(setting::kStartLine) + ": " + std::string(kBlankPaper));
    ++findings;
  }
  if (!complete) run.Complain(kUnshowable);
  return findings == 0 ? 0 : 1;
}

// The commands: dispatch, the usage, --help and the bash completion all come from here.
constexpr std::array kCommandTable = {
    Command{"list", "list", false, "list\tprint the settings listing (the page D prints)", "",
            List},
    Command{"get", "get NAME... | get --all", false,
            "get NAME...\tprint each setting's value, one a line\n"
            "get --all\tprint NAME=VALUE lines for every setting",
            kAll, Get},
    Command{"set", "set [--dry-run] [NAME=VALUE...]", true,
            "set NAME=VALUE...\tcheck the values as their screens do, then save them all\n"
            "or none, and print NAME: \"OLD\" -> \"NEW\" for each\n"
            "setting that changed (nothing: the file is untouched);\n"
            "without arguments, NAME=VALUE lines are read from\n"
            "standard input\n"
            "set --dry-run ...\tprint the same lines, exit as set would, save nothing",
            kDryRun, Set},
    Command{"reset", "reset", false, "reset\twrite the factory defaults", "", Reset},
    Command{"check", "check", false, "check\treport each setting its screen would not accept", "",
            Check},
};

}  // namespace

std::span<const Command> Commands() { return kCommandTable; }

const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommandTable) {
    if (command.name == name) return &command;
  }
  return nullptr;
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
      folder = InFolder(folder, next);
    }
    at += 2;
  }
  return at;
}

SubcommandResult RunSubcommand(const std::vector<std::string_view>& arguments,
                               const SubcommandContext& context) {
  CommandRun run{std::string(kSettingsFileName), context, {}};
  std::string folder;
  const std::optional<std::size_t> used = LeadingFolder(arguments, folder);
  if (!used) {
    run.UsageError("-C needs a folder");
    return run.result;
  }
  if (!folder.empty()) run.path = InFolder(folder, run.path);
  const std::size_t at = *used;
  if (at == arguments.size()) {
    run.UsageError("a command is missing after -C");
    return run.result;
  }
  const std::vector<std::string_view> rest(arguments.begin() + static_cast<long>(at) + 1,
                                           arguments.end());
  const Command* command = FindCommand(arguments[at]);
  run.result.status = command ? command->run(run, rest)
                              : run.UsageError("unknown command " + Quoted(arguments[at]));
  return run.result;
}

Result<std::string> LocaleToCp437(std::string_view text) {
  Converted bytes = ToCp437(text, Charset::kLocale, Unconvertible::kRefuse);
  if (bytes.Complete()) return std::move(bytes.text);
  if (bytes.broken) return Failure{"it is not valid text in this locale's character set"};
  return Failure{Quoted(text.substr(bytes.unconvertedAt, bytes.unconvertedLength)) +
                 " has no form in code page 437"};
}

}  // namespace cnf
