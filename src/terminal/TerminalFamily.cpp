#include "terminal/TerminalFamily.h"

namespace cnf {
namespace {

constexpr auto kDecscusr = CursorShapes::kDecscusr;
constexpr auto kNoShape = CursorShapes::kNone;

// screen and tmux pass paste marks and mouse reports on from the terminal
// they run in. The Linux console has none of the modes; DEC terminals, no
// entry at all.
constexpr TerminalFamily kFamilies[] = {
    {"xterm", true, true, true, kDecscusr},
    {"screen", false, true, true, kDecscusr},
    {"tmux", false, true, true, kDecscusr},
    {"rxvt", false, true, true, kDecscusr},
    {"vte", false, true, true, kDecscusr},
    {"gnome", false, true, true, kDecscusr},
    {"konsole", false, true, true, kDecscusr},
    {"alacritty", false, true, false, kDecscusr},
    {"foot", false, true, false, kDecscusr},
    {"st", false, true, false, kDecscusr},
    {"wezterm", false, true, false, kDecscusr},
    {"kitty", false, false, false, kDecscusr},
    {"contour", false, true, false, kNoShape},
    {"putty", false, true, false, kNoShape},
    {"mintty", false, true, false, kNoShape},
    {"iterm2", false, true, false, kNoShape},
    {"linux", false, false, false, CursorShapes::kLinux},
};

}  // namespace

const TerminalFamily* FamilyOf(std::string_view term) {
  for (const TerminalFamily& family : kFamilies) {
    const std::string_view name = family.name;
    if (term == name || (term.starts_with(name) && term.size() > name.size() &&
                         (term[name.size()] == '-' || term[name.size()] == '.'))) {
      return &family;
    }
  }
  return nullptr;
}

}  // namespace cnf
