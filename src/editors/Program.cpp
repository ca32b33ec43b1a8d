#include "editors/Program.h"

#include <utility>

#include "console/Keys.h"

namespace cnf {
namespace {

// The code KeyResult holds for the key that ended an input: the one place
// where keys become these codes.
int ResultCode(const Key& key) {
  if (key.IsExtended()) return -key.Code();
  if (key == key::Enter) return kResultEnter;
  if (key == key::Esc) return kResultEsc;
  return kResultAccepted;
}

}  // namespace

Key ChooseKey(Program& program, std::string_view allowed, std::span<const ClickTarget> targets,
              ScreenClicks screen) {
  Key key = cnf::ChooseKey(program.console, allowed, targets, screen);
  program.LastKey = key.PcText();
  // Only Esc, F1 and F10 end a choice unanswered; any other key was accepted,
  // Enter too where the set holds a carriage return.
  const bool exitKey = key == key::Esc || key == key::F1 || key == key::F10;
  program.KeyResult = exitKey ? ResultCode(key) : kResultAccepted;
  return key;
}

void EditField(Program& program, const Field& field, std::string& text) {
  program.KeyResult = ResultCode(cnf::EditField(program.console, field, text));
}

EditedSetting EditSetting(Program& program, const SettingDescription& setting, int row, int column,
                          Colour colour) {
  std::string& stored = program.settings[setting.entry];
  std::string text = stored;
  const Field field{.row = row,
                    .column = column,
                    .width = setting.width,
                    .characters = setting.rules.typed,
                    .colour = colour};
  EditField(program, field, text);
  const StoredValue result = StoreField(setting, text);
  stored = result.stored.value_or(text);
  return {std::move(text), !result.stored};
}

// KeyResult answers for both kinds of input: ChooseKey and EditField leave the
// same codes for F1 and F10.
bool LeftWithF1OrF10(const Program& program) {
  return program.KeyResult == kResultF1 || program.KeyResult == kResultF10;
}

}  // namespace cnf
