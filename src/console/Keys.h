#pragma once

#include <string>
#include <string_view>

// Keys travel as the PC keyboard's key texts: one character for an ordinary
// key, or a zero byte followed by the extended code for a function or cursor
// key (F1 is "\0" 59, Up is "\0" 72).
namespace cnf::key {

inline std::string Extended(int code) { return std::string{'\0', static_cast<char>(code)}; }
inline bool IsExtended(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }
inline int ExtendedCode(const std::string& key) { return static_cast<unsigned char>(key[1]); }

// A key the terminal sent that the program has no use for (an unknown
// sequence, a character outside code page 437): refused with one bell.
inline constexpr int kRefusedCode = 0;
inline const std::string Refused = Extended(kRefusedCode);
inline bool IsRefused(const std::string& key) { return key == Refused; }

// Pasted text travels as one key: a zero byte, byte 255, then the text in
// CP437 (line ends as 13; byte 0 stands for a character the code page lacks).
inline std::string Paste(std::string_view text) {
  std::string key{'\0', '\xff'};
  return key.append(text);
}
inline bool IsPaste(const std::string& key) {
  return key.size() > 2 && key[0] == '\0' && key[1] == '\xff';
}
inline std::string_view PastedText(const std::string& key) {
  return std::string_view(key).substr(2);
}

// A terminal's answer to a query of the program (a mode's state, its device
// attributes) travels as one key that never reaches a screen: a zero byte,
// byte 254, then the sequence's parameter, intermediate and final bytes
// ("?2004;1$y").
inline std::string Report(std::string_view body) {
  std::string key{'\0', '\xfe'};
  return key.append(body);
}
inline bool IsReport(const std::string& key) {
  return key.size() > 2 && key[0] == '\0' && key[1] == '\xfe';
}
inline std::string_view ReportText(const std::string& key) {
  return std::string_view(key).substr(2);
}

// A mouse report travels as one key: a zero byte, byte 253, then the button
// as the terminal numbers it (0 left, 1 middle, 2 right, 3 a release of
// unknown button; plus 4 Shift, 8 Alt, 16 Ctrl, 32 motion, 64 the wheel), the
// column, the row, and whether it is a press: "0;12;9M" or "0;12;9m".
struct MouseEvent {
  int button = 0;
  int column = 0;
  int row = 0;
  bool press = false;
  // The left button going down, whatever modifier is held.
  bool LeftPress() const { return press && (button & ~(4 | 8 | 16)) == 0; }
};
inline std::string Mouse(const MouseEvent& event) {
  return std::string{'\0', '\xfd'} + std::to_string(event.button) + ';' +
         std::to_string(event.column) + ';' + std::to_string(event.row) + (event.press ? 'M' : 'm');
}
inline bool IsMouse(const std::string& key) {
  return key.size() > 2 && key[0] == '\0' && key[1] == '\xfd';
}
// The report of a key made by Mouse().
inline MouseEvent MouseReport(const std::string& key) {
  MouseEvent event;
  int* fields[] = {&event.button, &event.column, &event.row};
  std::size_t field = 0;
  for (std::size_t at = 2; at < key.size(); ++at) {
    const char ch = key[at];
    if (ch >= '0' && ch <= '9') {
      *fields[field] = *fields[field] * 10 + (ch - '0');
    } else if (ch == ';' && field < 2) {
      ++field;
    } else {
      event.press = ch == 'M';
    }
  }
  return event;
}
// A left click (the press) on the cell at row, column, as tests give it.
inline std::string Click(int row, int column) { return Mouse({0, column, row, true}); }

// The PC keyboard's extended codes by name: the one table of them.
inline constexpr int kF1Code = 59;  // F2 ... F10 follow as 60 ... 68
inline constexpr int kF10Code = 68;
inline constexpr int kHomeCode = 71;
inline constexpr int kUpCode = 72;
inline constexpr int kPgUpCode = 73;
inline constexpr int kLeftCode = 75;
inline constexpr int kRightCode = 77;
inline constexpr int kEndCode = 79;
inline constexpr int kDownCode = 80;
inline constexpr int kPgDnCode = 81;
inline constexpr int kInsertCode = 82;
inline constexpr int kDeleteCode = 83;
inline constexpr int kCtrlLeftCode = 115;
inline constexpr int kCtrlRightCode = 116;
inline constexpr int kCtrlEndCode = 117;
inline constexpr int kShiftTabCode = 15;
inline constexpr int kShiftF1Code = 84;  // Shift-F1 ... Shift-F10: 84 ... 93
inline constexpr int kCtrlF1Code = 94;   // Ctrl-F1 ... Ctrl-F10: 94 ... 103
inline constexpr int kAltF1Code = 104;   // Alt-F1 ... Alt-F10: 104 ... 113
inline constexpr int kCtrlPgDnCode = 118;
inline constexpr int kCtrlHomeCode = 119;
inline constexpr int kCtrlPgUpCode = 132;
inline constexpr int kF11Code = 133;
inline constexpr int kF12Code = 134;
inline constexpr int kShiftF11Code = 135;
inline constexpr int kShiftF12Code = 136;
inline constexpr int kCtrlF11Code = 137;
inline constexpr int kCtrlF12Code = 138;
inline constexpr int kAltF11Code = 139;
inline constexpr int kAltF12Code = 140;
inline constexpr int kCtrlUpCode = 141;
inline constexpr int kCtrlDownCode = 145;
inline constexpr int kCtrlInsertCode = 146;
inline constexpr int kCtrlDeleteCode = 147;
inline constexpr int kAltHomeCode = 151;
inline constexpr int kAltUpCode = 152;
inline constexpr int kAltPgUpCode = 153;
inline constexpr int kAltLeftCode = 155;
inline constexpr int kAltRightCode = 157;
inline constexpr int kAltEndCode = 159;
inline constexpr int kAltDownCode = 160;
inline constexpr int kAltPgDnCode = 161;
inline constexpr int kAltInsertCode = 162;
inline constexpr int kAltDeleteCode = 163;
// Alt and a letter: the keyboard's rows, each in order from its first letter.
inline constexpr int kAltQCode = 16;  // Q W E R T Y U I O P: 16 ... 25
inline constexpr int kAltACode = 30;  // A S D F G H J K L: 30 ... 38
inline constexpr int kAltZCode = 44;  // Z X C V B N M: 44 ... 50

inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;
inline constexpr char kBackspace = 8;

inline const std::string F1 = Extended(kF1Code);
inline const std::string F10 = Extended(kF10Code);
inline const std::string Up = Extended(kUpCode);
inline const std::string Down = Extended(kDownCode);
inline const std::string Left = Extended(kLeftCode);
inline const std::string Right = Extended(kRightCode);
inline const std::string Home = Extended(kHomeCode);
inline const std::string End = Extended(kEndCode);
inline const std::string Insert = Extended(kInsertCode);
inline const std::string Delete = Extended(kDeleteCode);
inline const std::string PgUp = Extended(kPgUpCode);
inline const std::string PgDn = Extended(kPgDnCode);
inline const std::string CtrlLeft = Extended(kCtrlLeftCode);
inline const std::string CtrlRight = Extended(kCtrlRightCode);
inline const std::string CtrlEnd = Extended(kCtrlEndCode);
inline const std::string Enter(1, kEnter);
inline const std::string Esc(1, kEsc);

inline std::string FunctionKey(int n) { return Extended(kF1Code + n - 1); }  // n = 1 ... 10

}  // namespace cnf::key
