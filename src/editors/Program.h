#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "console/KeyChoice.h"
#include "platform/Platform.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsTable.h"

namespace cnf {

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
  int KeyResult = 0;    // how the last input ended (exit codes of EditField and ChooseKey only)
  std::string LastKey;  // the key last read by ChooseKey, as its PC text
};

// A key choice (console/KeyChoice.h) whose key is left in the shared state:
// its PC text in LastKey, how the choice ended in KeyResult. Returns the key.
Key ChooseKey(Program& program, std::string_view allowed, std::span<const ClickTarget> targets = {},
              ScreenClicks screen = ScreenClicks::kTaken);

// Whether the last input, a key choice or a field, ended with F1 or F10: the
// keys that leave a screen for the one above it.
bool LeftWithF1OrF10(const Program& program);

}  // namespace cnf
