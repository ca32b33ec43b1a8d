#include "e2e/RendererCapabilities.h"

#include <fcntl.h>
#include <unistd.h>

// Last: term.h defines capability names as macros.
#include <curses.h>
#include <term.h>

namespace cnf::e2e {

std::optional<TerminalCapabilities> ReadCapabilities(const std::string& term, bool utf8,
                                                     bool noColour) {
  // setupterm wants a descriptor to ask for the size; /dev/null keeps the test's own terminal out.
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  int error = 0;
  if (::setupterm(term.c_str(), fd, &error) != OK) {
    ::close(fd);
    return std::nullopt;
  }
  TerminalCapabilities caps;
  caps.term = term;
  caps.utf8 = utf8;
  caps.noColour = noColour;
  for (const StringCapability& capability : StringCapabilities()) {
    const char* value = ::tigetstr(capability.name);
    if (value != nullptr && value != reinterpret_cast<const char*>(-1)) {
      caps.*capability.field = WithoutPadding(value);
    }
  }
  caps.autoMargins = ::tigetflag("am") > 0;
  caps.newlineGlitch = ::tigetflag("xenl") > 0;
  caps.backColourErase = ::tigetflag("bce") > 0;
  caps.moveInStandout = ::tigetflag("msgr") > 0;
  caps.colours = ::tigetnum("colors");
  ::del_curterm(cur_term);
  ::close(fd);
  return caps;
}

}  // namespace cnf::e2e
