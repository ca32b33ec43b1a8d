/*
 * Asks the kernel for the size of the window on standard output and, for each side it gives as 0,
 * falls back to LINES or COLUMNS, then terminfo, then 24 x 80.
 */
#include "terminal/TerminalSize.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

namespace cnf {
namespace {

int SizeWithoutKernel(const char* variable, int terminfo, int fallback) {
  if (const char* value = std::getenv(variable)) {
    char* end = nullptr;
    const long number = std::strtol(value, &end, 10);
    // Only a whole number from 1 to 9999 counts; "80x", "0" or "" falls through.
    if (end != value && *end == '\0' && number > 0 && number <= 9999)
      return static_cast<int>(number);
  }
  return terminfo > 0 ? terminfo : fallback;
}

}  // namespace

TerminalSize CurrentTerminalSize(int terminfoLines, int terminfoColumns) {
  struct winsize size {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = {};
  return {size.ws_row > 0 ? size.ws_row : SizeWithoutKernel("LINES", terminfoLines, 24),
          size.ws_col > 0 ? size.ws_col : SizeWithoutKernel("COLUMNS", terminfoColumns, 80)};
}

}  // namespace cnf
