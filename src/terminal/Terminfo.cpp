/*
 * Loads a terminal type's terminfo entry through ncurses' setupterm and copies the string
 * capabilities, flags, colour count, key sequences and size into plain values, then frees the
 * ncurses terminal. The later check on cup reads only the copied values. The locale's codeset and
 * NO_COLOR are read in the same pass.
 */
#include "terminal/Terminfo.h"

#include <langinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <utility>

// Last: term.h defines capability names (columns, lines) as macros.
#include <curses.h>
#include <term.h>

namespace cnf {
namespace {

// A terminfo string, or empty when the terminal lacks it.
std::string Capability(const char* name) {
  const char* value = ::tigetstr(name);
  // tigetstr gives null for an absent capability and (char*)-1 for a name that is not a string
  // capability; both become empty.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

TerminalCapabilities ReadCapabilities(const std::string& term) {
  TerminalCapabilities caps;
  caps.term = term;
  for (const StringCapability& capability : StringCapabilities()) {
    caps.*capability.field = WithoutPadding(Capability(capability.name));
  }
  // tigetflag gives -1 for a name that is not a flag and 0 when the flag is absent, so only a
  // positive result sets it.
  caps.autoMargins = ::tigetflag("am") > 0;
  caps.newlineGlitch = ::tigetflag("xenl") > 0;
  caps.backColourErase = ::tigetflag("bce") > 0;
  caps.moveInStandout = ::tigetflag("msgr") > 0;
  caps.colours = ::tigetnum("colors");
  const char* noColour = std::getenv("NO_COLOR");
  caps.noColour = noColour != nullptr && *noColour != '\0';
  caps.utf8 = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
  return caps;
}

}  // namespace

Result<TerminfoEntry> ReadTerminfo(const std::string& term) {
  int status = 0;
  if (::setupterm(term.c_str(), STDOUT_FILENO, &status) != OK) {
    return Failure{"cannot use the terminal type '" + term + "' (is TERM set right?)"};
  }
  TerminfoEntry entry;
  entry.caps = ReadCapabilities(term);
  entry.height = ::tigetnum("lines");
  entry.width = ::tigetnum("cols");
  for (const auto& capability : KeyDecoder::TerminfoKeys()) {
    std::string bytes = Capability(capability.name);
    if (!bytes.empty()) entry.keys.push_back({std::move(bytes), capability.key});
  }
  ::del_curterm(cur_term);
  // setupterm can accept a type that still has no cup; such a type is refused here.
  if (entry.caps.cup.empty()) {
    return Failure{"the terminal type '" + term + "' cannot place the cursor"};
  }
  return entry;
}

}  // namespace cnf
