/*
 * Builds readable names for keys, used in messages and test failures, and the text a key has on
 * the PC. KeyName chooses by the key's kind: characters go through CharacterName, extended codes
 * through ExtendedName, and paste and report text through Visible.
 */
#include "console/Key.h"

#include <cstdio>
#include <string_view>

#include "console/Keys.h"

namespace cnf {
namespace {

// The extended keys by name, for a readable key in messages and test failures.
constexpr std::pair<int, std::string_view> kExtendedNames[] = {
    {key::kHomeCode, "Home"},
    {key::kUpCode, "Up"},
    {key::kPgUpCode, "PgUp"},
    {key::kLeftCode, "Left"},
    {key::kRightCode, "Right"},
    {key::kEndCode, "End"},
    {key::kDownCode, "Down"},
    {key::kPgDnCode, "PgDn"},
    {key::kInsertCode, "Insert"},
    {key::kDeleteCode, "Delete"},
    {key::kCtrlLeftCode, "Ctrl-Left"},
    {key::kCtrlRightCode, "Ctrl-Right"},
    {key::kCtrlEndCode, "Ctrl-End"},
    {key::kCtrlHomeCode, "Ctrl-Home"},
    {key::kShiftTabCode, "Shift-Tab"},
    {key::kF11Code, "F11"},
    {key::kF12Code, "F12"},
};

// A byte as itself where it is printable ASCII, else as <hex>.
std::string Visible(std::string_view text) {
  std::string out;
  // Works byte by byte, so each byte of a multi-byte character shows as its own hex escape.
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b < 127) {
      out += c;
    } else {
      char hex[8];
      // A byte prints as at most four characters, such as 27 as <1B>, so eight bytes with the
      // terminator are enough.
      std::snprintf(hex, sizeof hex, "<%02X>", b);
      out += hex;
    }
  }
  return out;
}

std::string ExtendedName(int code) {
  if (code >= key::kF1Code && code <= key::kF10Code) {
    // Relies on F1 to F10 having consecutive codes: F1's code plus 2 names F3.
    return "F" + std::to_string(code - key::kF1Code + 1);
  }
  for (const auto& [named, name] : kExtendedNames) {
    if (named == code) return std::string(name);
  }
  // Codes with no name still print as a number, so two unnamed keys stay distinguishable.
  return "Extended(" + std::to_string(code) + ")";
}

std::string CharacterName(char ch) {
  switch (ch) {
    case key::kEnter:
      return "Enter";
    case key::kEsc:
      return "Esc";
    case key::kBackspace:
      return "Backspace";
    default:
      break;
  }
  // The switch runs first, so Enter and Backspace keep their names even if their codes fall in 1
  // to 26; byte 1 gives Ctrl-A.
  if (ch >= 1 && ch <= 26) return std::string("Ctrl-") + static_cast<char>('A' + ch - 1);
  return "'" + Visible(std::string_view(&ch, 1)) + "'";
}

}  // namespace

Key Key::Mouse(const MouseEvent& event) {
  // Code 0, so Code() on a mouse key gives 0, as Key.h promises.
  Key key(Kind::kMouse, 0);
  key.mouse_ = event;
  return key;
}

std::string Key::PcText() const {
  if (kind_ == Kind::kCharacter) return std::string(1, Character());
  // A key from Refused() has code 0, so its text is two zero bytes.
  if (kind_ == Kind::kExtended || kind_ == Kind::kRefused) {
    return std::string{'\0', static_cast<char>(code_)};
  }
  return {};
}

std::string KeyName(const Key& key) {
  switch (key.What()) {
    case Key::Kind::kNone:
      return "no key";
    case Key::Kind::kCharacter:
      return CharacterName(key.Character());
    case Key::Kind::kExtended:
      return ExtendedName(key.Code());
    case Key::Kind::kRefused:
      return "Refused";
    case Key::Kind::kPaste:
      return "Paste(" + Visible(key.Text()) + ")";
    case Key::Kind::kReport:
      return "Report(" + Visible(key.Text()) + ")";
    case Key::Kind::kMouse:
      // Leaves the switch so the mouse case is formatted below, for example as Mouse(0;10;5M) for
      // a press.
      break;
  }
  const MouseEvent& event = key.Event();
  return "Mouse(" + std::to_string(event.button) + ";" + std::to_string(event.column) + ";" +
         std::to_string(event.row) + (event.press ? "M" : "m") + ")";
}

}  // namespace cnf
