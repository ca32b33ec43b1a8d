#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsTable.h"

namespace cnf {

// What the run needs from the world beyond the screen and the settings file.
class Platform {
 public:
  virtual ~Platform() = default;
  // Sends one printed page (CP437 text) to the printer; the reason when it
  // failed. While the printer works, cancelRequested is asked now and then;
  // true gives the print up.
  virtual std::optional<std::string> Print(std::string_view page,
                                           const std::function<bool()>& cancelRequested) = 0;
  // Today's date as mm-dd-yyyy.
  virtual std::string Today() = 0;
  // Ends this program and starts the invoicing program in its place. When it
  // cannot be started, the report names what became of the settings.
  [[noreturn]] virtual void StartInvoicing(std::string_view settingsState) = 0;
};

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
  int KeyResult = 0;    // how the last input ended (exit codes of EditField and ChooseKey)
  std::string LastKey;  // the key last read by ChooseKey
};

// Whether the last input, a key choice or a field, ended with F1 or F10: the
// keys that leave a screen for the one above it.
bool LeftWithF1OrF10(const Program& program);

}  // namespace cnf
