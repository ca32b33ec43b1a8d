#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace cnf {

// What the run needs from the world beyond the screen and the settings file.
class Platform {
 public:
  virtual ~Platform() = default;
  // Sends one printed page (CP437 text) to the printer. While the printer
  // works, cancelRequested is asked now and then; true gives the print up.
  virtual Result<> Print(std::string_view page, const std::function<bool()>& cancelRequested) = 0;
  // Today's date as mm-dd-yyyy.
  virtual std::string Today() = 0;
  // Ends this program and starts the invoicing program in its place. When it
  // cannot be started, the report names what became of the settings.
  [[noreturn]] virtual void StartInvoicing(std::string_view settingsState) = 0;
};

}  // namespace cnf
