#include <gtest/gtest.h>
#include <vterm.h>

#include <chrono>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/TerminalSession.h"
#include "e2e/Terminfo.h"

namespace cnf::e2e {
namespace {

struct OperatorTerminal {
  const char* name;
  std::string term;
  // What the real terminal sends where its terminfo entry says otherwise or nothing.
  std::map<std::string, std::string> sends;
};

void PrintTo(const OperatorTerminal& t, std::ostream* os) { *os << t.name; }

// The keys the field editor and the key choice read, by terminfo name.
const std::vector<std::string> kKeyNames = {"khome", "kend",  "kcub1", "kcuf1", "kcuu1",
                                            "kcud1", "kLFT5", "kRIT5", "kEND5", "kich1",
                                            "kdch1", "kbs",   "kf1",   "kf10",  "knp"};

// Ctrl-Left, Ctrl-Right and Ctrl-End as terminals send them whatever TERM
// says, for the entries that do not list these keys.
const std::map<std::string, std::string> kCtrlKeys = {
    {"kLFT5", "\x1b[1;5D"}, {"kRIT5", "\x1b[1;5C"}, {"kEND5", "\x1b[1;5F"}};

// The program on one terminal type, driven with that terminal's own key bytes.
class OnTerminal : public TerminalSession, public ::testing::WithParamInterface<OperatorTerminal> {
 protected:
  void SetUp() override {
    TerminalSession::SetUp();
    keys_ = ReadTerminfo(GetParam().term, kKeyNames);
    ASSERT_FALSE(keys_.empty()) << "no terminfo entry for " << GetParam().term;
    for (const auto& [name, bytes] : GetParam().sends) keys_[name] = bytes;
    for (const auto& [name, bytes] : kCtrlKeys) keys_.try_emplace(name, bytes);
    for (const std::string& name : kKeyNames) {
      ASSERT_TRUE(keys_.contains(name)) << GetParam().term << " sends nothing for " << name;
    }
  }

  const std::string& Key(const std::string& name) const { return keys_.at(name); }

  std::map<std::string, std::string> keys_;
};

// Every editing key once over the first two category names. Each key leaves
// its mark: one key lost, or taken for another, changes the names saved.
TEST_P(OnTerminal, FieldKeysEditAsTyped) {
  PtyTerminal& t = Start(GetParam().term);
  ASSERT_TRUE(WaitForMenu());
  t.Send("C");
  ASSERT_TRUE(WaitForCategories());
  const std::string& backspace = Key("kbs");
  const std::string otherBackspace = backspace == "\x7f" ? "\b" : "\x7f";
  // Field 1 starts as "Sale Cat #1" in overwrite, the cursor after the text.
  const std::vector<std::string> script = {
      Key("khome"), Key("kcuf1"),   Key("kich1"), Key("kdch1"),  // "Sle Cat #1", insert on
      Key("kend"),  backspace,                                   // "Sle Cat #"
      Key("kcud1"),                                              // field 2, "Sale Cat #2"
      Key("kLFT5"), Key("kEND5"),                                // "Sale Cat "
      Key("khome"), Key("kRIT5"),   Key("kcub1"), "A",           // "SaleA Cat "
      Key("kcuu1"), otherBackspace,                              // field 1 again, "Sle Cat "
  };
  for (const std::string& bytes : script) t.Send(bytes);
  EXPECT_TRUE(t.WaitUntil([&] {
    return t.Text(8, kCategoryColumn, 11) == "Sle Cat ---" && t.CursorRow() == 8 &&
           t.CursorColumn() == kCategoryColumn + 8;
  })) << t.ScreenText();

  t.Send(Key("kf1"));
  ASSERT_TRUE(WaitForMenu());
  std::vector<std::string> entries;
  ASSERT_TRUE(SaveAndStartQx(Key("kf10"), entries));
  EXPECT_EQ(entries[1], "Sle Cat");
  EXPECT_EQ(entries[2], "SaleA Cat");
  EXPECT_EQ(entries[3], "Sale Cat #3");
}

// At the main menu Esc and F1 only draw the menu again and PgDn is refused
// with the bell; the "x" after them rings once more to show all was read.
// (Esc comes last: joined at once to a key's sequence it makes an Alt key.)
TEST_P(OnTerminal, MenuKeysKeepTheMenu) {
  PtyTerminal& t = Start(GetParam().term);
  ASSERT_TRUE(WaitForMenu());
  ASSERT_TRUE(t.WaitQuiet(50ms));
  const int bells = t.Bells();
  const std::size_t bytes = t.BytesReceived();
  for (const std::string& key : {Key("kf1"), Key("knp"), std::string("\x1b")}) t.Send(key);
  EXPECT_TRUE(t.WaitUntil([&] { return t.Bells() >= bells + 1; }));
  EXPECT_TRUE(t.WaitQuiet(100ms));
  t.Send("x");  // alone: refused keys read together ring once
  EXPECT_TRUE(t.WaitUntil([&] { return t.Bells() >= bells + 2; }));
  EXPECT_TRUE(t.WaitQuiet(100ms));
  EXPECT_EQ(t.Bells(), bells + 2);
  EXPECT_LT(t.BytesReceived() - bytes, 16u);
  EXPECT_TRUE(MenuShown()) << t.ScreenText();
  EXPECT_FALSE(t.WaitExit(0ms));
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, OnTerminal,
    ::testing::Values(
        OperatorTerminal{"Xterm", "xterm-256color", {}},
        OperatorTerminal{"Screen", "screen", {{"khome", "\x1b[1~"}, {"kend", "\x1b[4~"}}},
        OperatorTerminal{"Tmux", "tmux-256color", {}},
        OperatorTerminal{"LinuxConsole", "linux", {{"kf1", "\x1b[[A"}}},
        OperatorTerminal{"Vt220", "vt220", {{"khome", "\x1b[1~"}, {"kend", "\x1b[4~"}}}),
    [](const auto& param) { return std::string(param.param.name); });

// Esc alone ends a field at once, its text kept, and a digit typed after it
// is a digit; Esc and a digit together are Alt-1, which leaves like F1.
TEST_F(TerminalSession, EscAloneEndsAFieldEscWithADigitIsAFunctionKey) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  t.Send("C");
  ASSERT_TRUE(WaitForCategories());
  for (const std::string& key : {kHome, kCtrlEnd, std::string("Q")}) t.Send(key);
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.Text(8, kCategoryColumn, 11) == "Q----------" && t.CursorRow() == 8 &&
           t.CursorColumn() == kCategoryColumn + 1;
  })) << t.ScreenText();

  const auto sent = std::chrono::steady_clock::now();
  t.Send("\x1b");
  ASSERT_TRUE(t.WaitUntil([&] { return t.CursorRow() == 9; })) << t.ScreenText();
  EXPECT_LT(std::chrono::steady_clock::now() - sent, 50ms);

  for (const std::string& key : {kHome, kCtrlEnd, std::string("1"), kAltOne}) t.Send(key);
  ASSERT_TRUE(WaitForMenu());
  std::vector<std::string> entries;
  ASSERT_TRUE(SaveAndStartQx(kAltZero, entries));
  EXPECT_EQ(entries[1], "Q");
  EXPECT_EQ(entries[2], "1");
}

// Raw input: Ctrl-S moves the cursor left (no flow control stops the output),
// Ctrl-Z is refused with the bell (no suspend), Ctrl-C goes on to the next
// field like PgDn (no interrupt), and the text typed stays.
TEST_F(TerminalSession, ControlKeysInAFieldAreKeys) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  t.Send("C");
  ASSERT_TRUE(WaitForCategories());
  const int bells = t.Bells();
  t.Send("\x13");  // Ctrl-S
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.CursorRow() == 8 && t.CursorColumn() == kCategoryColumn + 10;
  })) << "Ctrl-S was lost or stopped the output";
  t.Send("Y");
  t.Send("\x1a");  // Ctrl-Z
  EXPECT_TRUE(t.WaitUntil([&] { return t.Bells() == bells + 1; })) << "Ctrl-Z was no key";
  t.Send("\x03");  // Ctrl-C
  EXPECT_TRUE(t.WaitUntil([&] { return t.CursorRow() == 9; })) << t.ScreenText();
  EXPECT_EQ(t.Text(8, kCategoryColumn, 11), "Sale Cat #Y");
  EXPECT_FALSE(t.WaitExit(0ms));

  t.Send(kF1);
  ASSERT_TRUE(WaitForMenu());
  std::vector<std::string> entries;
  ASSERT_TRUE(SaveAndStartQx(kF10, entries));
  EXPECT_EQ(entries[1], "Sale Cat #Y");
}

// Modified keys as xterm sends them: Ctrl-Home, Ctrl-Up and F11 end a field
// (going on, never back up); a character outside code page 437 rings the
// bell and types nothing.
TEST_F(TerminalSession, ModifiedKeysEndAFieldAndForeignCharactersAreRefused) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  t.Send("C");
  ASSERT_TRUE(WaitForCategories());
  int row = 8;
  for (const std::string key : {"\x1b[1;5H", "\x1b[1;5A", "\x1b[23~"}) {
    t.Send(key);
    ++row;
    ASSERT_TRUE(t.WaitUntil([&] { return t.CursorRow() == row; }))
        << "after " << key.substr(1) << ":\n"
        << t.ScreenText();
  }
  t.Send(std::string(kHome) + kCtrlEnd);
  ASSERT_TRUE(t.WaitUntil([&] { return t.Text(row, kCategoryColumn, 3) == "---"; }));
  const int bells = t.Bells();
  // Each refused on its own: one bell apiece (keys of one burst share a bell).
  t.Send("\xe2\x82\xac");  // the euro sign
  EXPECT_TRUE(t.WaitUntil([&] { return t.Bells() == bells + 1; }));
  t.Send("\xf0\x9f\x98\x80");  // an emoji
  EXPECT_TRUE(t.WaitUntil([&] { return t.Bells() == bells + 2; }));
  t.Send("e");
  EXPECT_TRUE(t.WaitUntil([&] { return t.Text(row, kCategoryColumn, 2) == "e-"; }))
      << t.ScreenText();
  EXPECT_EQ(t.Bells(), bells + 2);

  t.Send(kF1);
  ASSERT_TRUE(WaitForMenu());
  std::vector<std::string> entries;
  ASSERT_TRUE(SaveAndStartQx(kF10, entries));
  EXPECT_EQ(entries[1], "Sale Cat #1");
  EXPECT_EQ(entries[4], "e");
}

// A slow link: the rest of F10 arrives after its Esc was taken. The Esc ends
// the field; the rest is dropped, not typed into the next field.
TEST_F(TerminalSession, SlowLinkNeverTypesTheRestOfAKey) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  t.Send("C");
  ASSERT_TRUE(WaitForCategories());
  for (const std::string& key : {kHome, kCtrlEnd, std::string("A"), std::string("\x1b[B"), kHome,
                                 kCtrlEnd, std::string("B"), std::string("\x1b[A")}) {
    t.Send(key);
  }
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.Text(9, kCategoryColumn, 2) == "B-" && t.CursorRow() == 8;
  })) << t.ScreenText();
  t.Send("\x1b");
  std::this_thread::sleep_for(80ms);
  t.Send("[21~");
  ASSERT_TRUE(t.WaitUntil([&] { return t.CursorRow() == 9; })) << t.ScreenText();
  ASSERT_TRUE(t.WaitQuiet(150ms));
  EXPECT_EQ(t.Text(9, kCategoryColumn, 6), "B-----");
  EXPECT_EQ(t.CursorColumn(), kCategoryColumn + 1);

  t.Send(kF1);
  ASSERT_TRUE(WaitForMenu());
  std::vector<std::string> entries;
  ASSERT_TRUE(SaveAndStartQx(kF10, entries));
  EXPECT_EQ(entries[1], "A");
  EXPECT_EQ(entries[2], "B");
}

// With ESCDELAY=400 a key whose bytes come 150 ms apart is still that key.
TEST_F(TerminalSession, EscDelayWaitsForASlowKey) {
  PtyTerminal& t = Start("xterm-256color", {"ESCDELAY=400"});
  ASSERT_TRUE(WaitForMenu());
  t.Send("\x1b");
  std::this_thread::sleep_for(150ms);
  std::vector<std::string> entries;
  EXPECT_TRUE(SaveAndStartQx("[21~", entries));
}

// Bracketed paste is on while the program runs: pasted lines are typed into
// the field under the cursor and never reach the menu; a paste at the menu is
// refused with one bell. At the end the modes are put back.
TEST_F(TerminalSession, APasteIsTextForTheFieldNeverCommands) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  EXPECT_TRUE(ModeLeftOn(t.Output(), 2004));
  EXPECT_TRUE(ModeLeftOn(t.Output(), 1036));
  t.Send("C");
  ASSERT_TRUE(WaitForCategories());
  t.Send(std::string(kHome) + kCtrlEnd);
  t.Send("\x1b[200~ab\r\ncd\r\nR\r\n\x1b[201~");
  ASSERT_TRUE(t.WaitUntil([&] { return t.Text(8, kCategoryColumn, 7) == "ab cd R"; }))
      << t.ScreenText();
  ASSERT_TRUE(t.WaitQuiet(100ms));
  EXPECT_EQ(t.CursorRow(), 8);
  EXPECT_EQ(t.CursorColumn(), kCategoryColumn + 7);

  t.Send(kF1);
  ASSERT_TRUE(WaitForMenu());
  ASSERT_TRUE(t.WaitQuiet(50ms));
  const int bells = t.Bells();
  t.Send("\x1b[200~r\r\x1b[201~");
  EXPECT_TRUE(t.WaitUntil([&] { return t.Bells() == bells + 1; }));
  ASSERT_TRUE(t.WaitQuiet(100ms));
  EXPECT_EQ(t.Bells(), bells + 1);
  EXPECT_TRUE(MenuShown()) << t.ScreenText();

  std::vector<std::string> entries;
  ASSERT_TRUE(SaveAndStartQx(kF10, entries));
  EXPECT_EQ(entries[1], "ab cd R");
  EXPECT_FALSE(ModeLeftOn(t.Output(), 2004));
  EXPECT_FALSE(ModeLeftOn(t.Output(), 1036));
  EXPECT_FALSE(ModeLeftOn(t.Output(), 1039));
}

// Over a slow link (ESCDELAY=400): a key whose bytes come 150 ms apart is
// that key (here Shift-Left, which is Left); the rest of one that comes after
// the wait is dropped with one bell, never typed; Esc joined to F10 (rxvt,
// PuTTY) is Alt-F10, which ends a field and only sounds the tone at the menu.
TEST_F(TerminalSession, LateAndDoubledKeys) {
  PtyTerminal& t = Start("xterm-256color", {"ESCDELAY=400"});
  ASSERT_TRUE(WaitForMenu());
  t.Send("C");
  ASSERT_TRUE(WaitForCategories());
  t.Send(kHome + kCtrlEnd + "ab");
  ASSERT_TRUE(t.WaitUntil([&] { return t.CursorColumn() == kCategoryColumn + 2; }));
  for (const char* byte : {"\x1b", "[", "1", ";", "2", "D"}) {
    t.Send(byte);
    std::this_thread::sleep_for(150ms);
  }
  ASSERT_TRUE(t.WaitQuiet(300ms));
  EXPECT_EQ(t.CursorColumn(), kCategoryColumn + 1) << "Left moved the cursor";
  const int bells = t.Bells();
  t.Send("\x1b[");
  std::this_thread::sleep_for(600ms);
  t.Send("D");
  ASSERT_TRUE(t.WaitQuiet(300ms));
  EXPECT_EQ(t.Bells(), bells + 1);
  EXPECT_EQ(t.Text(8, kCategoryColumn, 4), "ab--") << t.ScreenText();
  EXPECT_EQ(t.CursorColumn(), kCategoryColumn + 1);

  t.Send("\x1b\x1b[21~");
  ASSERT_TRUE(t.WaitUntil([&] { return t.CursorRow() == 9; })) << t.ScreenText();
  t.Send(kF1);
  ASSERT_TRUE(WaitForMenu());
  ASSERT_TRUE(t.WaitQuiet(50ms));
  t.Send("\x1b\x1b[21~");
  EXPECT_TRUE(t.WaitUntil([&] { return t.Bells() == bells + 2; }));
  ASSERT_TRUE(t.WaitQuiet(100ms));
  EXPECT_TRUE(MenuShown()) << t.ScreenText();
  EXPECT_FALSE(std::filesystem::exists(folder_ / "QX.SEEN"));
  std::vector<std::string> entries;
  ASSERT_TRUE(SaveAndStartQx(kF10, entries));
  EXPECT_EQ(entries[1], "ab");
}

// Insert and overwrite stay distinguishable: where the terminal can shape the
// cursor (xterm) only the shape changes, never a cell; a vt220 cannot, and
// shows INSERT in the bottom row while insert is on.
TEST_F(TerminalSession, InsertModeIsVisibleOnEveryTerminal) {
  for (const std::string term : {"vt220", "xterm-256color"}) {
    PtyTerminal& t = Start(term);
    ASSERT_TRUE(WaitForMenu()) << term;
    t.Send("C");
    ASSERT_TRUE(WaitForCategories()) << term;
    ASSERT_TRUE(t.WaitQuiet(100ms));
    const std::string overwrite = t.ScreenText();
    const int overwriteShape = t.CursorShape();
    t.Send(kInsert);
    ASSERT_TRUE(t.WaitQuiet(100ms));
    const std::string insert = t.ScreenText();
    if (term == "vt220") {
      EXPECT_EQ(t.Text(25, 38, 6), "INSERT") << insert;
      EXPECT_EQ(insert.substr(0, insert.rfind('\n', insert.size() - 2)),
                overwrite.substr(0, overwrite.rfind('\n', overwrite.size() - 2)))
          << "only the bottom row changes";
    } else {
      EXPECT_EQ(insert, overwrite);
      EXPECT_EQ(overwriteShape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
      EXPECT_EQ(t.CursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
    }
    t.Send(kInsert);
    ASSERT_TRUE(t.WaitQuiet(100ms));
    EXPECT_EQ(t.ScreenText(), overwrite) << term;
  }
}

// Bracketed paste is put back as the terminal (libvterm answers the question)
// says it was found: on where it was on, off where it was off.
TEST_F(TerminalSession, BracketedPasteIsPutBackAsFound) {
  for (const bool wasOn : {false, true}) {
    PtyOptions options;
    options.program = CNF_BINARY;
    options.folder = folder_.string();
    options.found = wasOn ? "\x1b[?2004h" : "";
    terminal_ = std::make_unique<PtyTerminal>(options);
    ASSERT_TRUE(WaitForMenu());
    EXPECT_TRUE(ModeLeftOn(terminal_->Output(), 2004));
    std::vector<std::string> entries;
    ASSERT_TRUE(SaveAndStartQx(kF10, entries));
    EXPECT_EQ(ModeLeftOn(terminal_->Output(), 2004), wasOn) << (wasOn ? "found on" : "found off");
  }
}

// A left click as xterm sends it (SGR form: press, then release).
std::string SgrClick(int row, int column) {
  const std::string cell = std::to_string(column) + ";" + std::to_string(row);
  return "\x1b[<0;" + cell + "M\x1b[<0;" + cell + "m";
}

// Mouse reports are on while the program runs and put back as the terminal
// (libvterm answers the question) says it found them; a click on a menu line
// opens its screen, one on the footer's F1 goes back.
TEST_F(TerminalSession, MouseReportsOnWhileRunningAndPutBackAsFound) {
  for (const bool wasOn : {false, true}) {
    PtyOptions options;
    options.program = CNF_BINARY;
    options.folder = folder_.string();
    options.found = wasOn ? "\x1b[?1000h\x1b[?1006h" : "";
    terminal_ = std::make_unique<PtyTerminal>(options);
    ASSERT_TRUE(WaitForMenu());
    EXPECT_TRUE(ModeLeftOn(terminal_->Output(), 1000));
    EXPECT_TRUE(ModeLeftOn(terminal_->Output(), 1006));
    terminal_->Send(SgrClick(9, 20));
    ASSERT_TRUE(WaitForCategories());
    terminal_->Send(SgrClick(25, 5));
    ASSERT_TRUE(WaitForMenu());
    std::vector<std::string> entries;
    ASSERT_TRUE(SaveAndStartQx(SgrClick(25, 70), entries));
    EXPECT_EQ(ModeLeftOn(terminal_->Output(), 1000), wasOn) << (wasOn ? "found on" : "found off");
    EXPECT_EQ(ModeLeftOn(terminal_->Output(), 1006), wasOn) << (wasOn ? "found on" : "found off");
  }
}

// CNF_MOUSE=0 leaves the mouse to the terminal: no mouse mode is asked about or set.
TEST_F(TerminalSession, MouseKeptOffOnRequest) {
  PtyTerminal& t = Start("xterm-256color", {"CNF_MOUSE=0"});
  ASSERT_TRUE(WaitForMenu());
  EXPECT_EQ(t.Output().find("1000"), std::string::npos);
  EXPECT_EQ(t.Output().find("1006"), std::string::npos);
  EXPECT_TRUE(ModeLeftOn(t.Output(), 2004));
}

// A click while the terminal is too small does nothing, as a key does: the
// operator cannot see where it fell.
TEST_F(TerminalSession, ClicksDoNothingWhileTheTerminalIsTooSmall) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  t.Resize(24, 80);
  ASSERT_TRUE(t.WaitUntil([&] { return t.ScreenText().find("is 80 x 24.") != std::string::npos; }))
      << t.ScreenText();
  t.Send(SgrClick(9, 20));   // the categories line, were the menu shown
  t.Send(SgrClick(25, 70));  // F10, were the footer shown
  ASSERT_TRUE(t.WaitQuiet(150ms));
  t.Resize(25, 80);
  ASSERT_TRUE(WaitForMenu());
  ASSERT_TRUE(t.WaitQuiet(150ms));
  EXPECT_TRUE(MenuShown()) << t.ScreenText();
  EXPECT_FALSE(std::filesystem::exists(folder_ / "QX.SEEN"));
  EXPECT_EQ(t.Bells(), 0);
}

// Terminals that do not know the modes get none of their bytes.
TEST_F(TerminalSession, NoModeBytesWhereTheTerminalDoesNotKnowThem) {
  for (const std::string term : {"linux", "vt220"}) {
    PtyTerminal& t = Start(term);
    ASSERT_TRUE(WaitForMenu()) << term;
    EXPECT_EQ(t.Output().find("\x1b[?10"), std::string::npos) << term;
    EXPECT_EQ(t.Output().find("\x1b[?2004"), std::string::npos) << term;
  }
}

}  // namespace
}  // namespace cnf::e2e
