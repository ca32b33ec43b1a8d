#include "console/TerminalModes.h"

#include <array>

namespace cnf {
namespace {

// A TERM name of the family: the name itself or with a suffix ("xterm-256color",
// "screen.xterm-256color").
bool OfFamily(std::string_view term, std::string_view family) {
  return term == family || (term.starts_with(family) && term.size() > family.size() &&
                            (term[family.size()] == '-' || term[family.size()] == '.'));
}

bool OfAnyFamily(std::string_view term, std::initializer_list<std::string_view> families) {
  for (const std::string_view family : families) {
    if (OfFamily(term, family)) return true;
  }
  return false;
}

}  // namespace

TerminalModes ModesFor(std::string_view term) {
  TerminalModes modes;
  // Terminals that read "ESC [ ? n s" and "ESC [ ? n r" (save and restore a
  // private mode) along with the modes themselves.
  if (OfFamily(term, "xterm")) {
    modes.on += "\x1b[?1036s\x1b[?1039s\x1b[?1036h\x1b[?1039h";
    modes.off += "\x1b[?1036r\x1b[?1039r";
  }
  // Terminals that mark pastes; screen and tmux pass the mode on to the
  // terminal they run in. The Linux console and DEC terminals have no such mode.
  if (OfAnyFamily(term,
                  {"xterm", "screen", "tmux", "rxvt", "rxvt-unicode", "vte", "gnome", "konsole",
                   "alacritty", "foot", "st", "wezterm", "contour", "putty", "mintty", "iterm2"})) {
    modes.on += "\x1b[?2004h";
    modes.off += "\x1b[?2004l";
  }
  return modes;
}

}  // namespace cnf
