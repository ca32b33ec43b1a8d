#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "console/FieldEditor.h"
#include "console/KeyChoice.h"
#include "platform/Platform.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsSchema.h"
#include "settings/SettingsTable.h"

namespace cnf {

// The codes KeyResult holds for the key that ended the last input: 0 a key
// choice answered, 13 Enter, 27 Esc, minus the extended code of any other key
// (-59 F1, -68 F10, -72 Up, -80 Down ...).
inline constexpr int kResultAccepted = 0;
inline constexpr int kResultEnter = 13;
inline constexpr int kResultEsc = 27;
inline constexpr int kResultF1 = -59;
inline constexpr int kResultF10 = -68;
inline constexpr int kResultUp = -72;

// The state of one run, shared by every screen: the console, the outside
// world, the settings and the results of the last input. It lives here, the
// lowest room that knows both the console and the settings.
struct Program {
  Program(Console& screen, Platform& world) : console(screen), platform(world) {}

  Console& console;
  Platform& platform;
  SettingsTable settings;
  // The settings file as this run read or last wrote it; nothing before a load.
  std::optional<SettingsOnDisk> settingsOnDisk;
  int KeyResult = 0;    // how the last input (EditField or ChooseKey) ended: a kResult code
  std::string LastKey;  // the key last read by ChooseKey, as its PC text
};

// A key choice (console/KeyChoice.h) whose key is left in the shared state:
// its PC text in LastKey, how the choice ended in KeyResult. Returns the key.
Key ChooseKey(Program& program, std::string_view allowed, std::span<const ClickTarget> targets = {},
              ScreenClicks screen = ScreenClicks::kTaken);
// A field edited (console/FieldEditor.h), how it ended left in KeyResult.
void EditField(Program& program, const Field& field, std::string& text);

// What a setting's field left: the text as typed, and whether the setting's
// rules refused it.
struct EditedSetting {
  std::string typed;
  bool refused = false;
};
// The setting's field at (row, column) in the colour, edited from what the
// setting holds and then stored by its rules; a refused value is held as typed.
EditedSetting EditSetting(Program& program, const SettingDescription& setting, int row, int column,
                          Colour colour);

// Whether the last input, a key choice or a field, ended with F1 or F10: the
// keys that leave a screen for the one above it.
bool LeftWithF1OrF10(const Program& program);

}  // namespace cnf
