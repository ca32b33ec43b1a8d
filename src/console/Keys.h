#pragma once

#include "console/Key.h"

// The PC keyboard's extended codes by name, the one table of them, and the
// named keys made from it (key::F1, key::Enter, key::Refused ...).
namespace cnf::key {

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

inline const Key F1 = Key::Extended(kF1Code);
inline const Key F10 = Key::Extended(kF10Code);
inline const Key Up = Key::Extended(kUpCode);
inline const Key Down = Key::Extended(kDownCode);
inline const Key Left = Key::Extended(kLeftCode);
inline const Key Right = Key::Extended(kRightCode);
inline const Key Home = Key::Extended(kHomeCode);
inline const Key End = Key::Extended(kEndCode);
inline const Key Insert = Key::Extended(kInsertCode);
inline const Key Delete = Key::Extended(kDeleteCode);
inline const Key PgUp = Key::Extended(kPgUpCode);
inline const Key PgDn = Key::Extended(kPgDnCode);
inline const Key CtrlLeft = Key::Extended(kCtrlLeftCode);
inline const Key CtrlRight = Key::Extended(kCtrlRightCode);
inline const Key CtrlEnd = Key::Extended(kCtrlEndCode);
inline const Key Enter{kEnter};
inline const Key Esc{kEsc};
inline const Key Backspace{kBackspace};
inline const Key Refused = Key::Refused();

inline Key FunctionKey(int n) { return Key::Extended(kF1Code + n - 1); }  // n = 1 ... 10

// A left click (the press) on the cell at row, column, as tests give it.
inline Key Click(int row, int column) { return Key::Mouse({0, column, row, true}); }

}  // namespace cnf::key
