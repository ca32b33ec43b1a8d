/*
 * Tests the key decoder, which takes terminal bytes through Feed(bytes, time), gives keys one at a
 * time through Next(now), and reports through Deadline() when a begun sequence will be decided. A
 * test feeds bytes at a time offset from t0, then drains with Drain or DecodePieces at that same
 * time, so a pending Esc or partial sequence is only settled by a later feed time or a final
 * far-off drain. Parameterised suites cover per-terminal tables, bytes that decode at once, bytes
 * arriving in timed pieces, and bracketed pastes. Single tests cover the Esc wait, ESCDELAY
 * parsing, a large paste, random input and terminfo precedence.
 */
#include "terminal/KeyDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "console/Keys.h"

namespace cnf {
namespace {

using namespace std::chrono_literals;
using Clock = KeyDecoder::Clock;
using Bindings = std::vector<KeyDecoder::Binding>;

// Value-initialised, so it is the epoch of KeyDecoder's clock. Every time in these tests is t0
// plus a duration, so only the gaps between feeds and drains matter to the decoder.
const Clock::time_point t0{};

// The tables write an ordinary key as its one-character text ("x", "\b").
struct K : Key {
  // Implicit on purpose: it lets one brace list mix Key values such as key::Up or
  // Key::Extended(...) with string literals.
  K(Key key) : Key(std::move(key)) {}
  // Only the first character is kept, so "\b" becomes Key('\b'). Any further characters in the
  // literal are ignored, so each literal in the tables holds exactly one character.
  K(const char* character) : Key(character[0]) {}
};
// Slices each K back to its Key base, so that EXPECT_EQ compares vectors of the same type as Drain
// returns.
std::vector<Key> Keys(const std::vector<K>& keys) { return {keys.begin(), keys.end()}; }

// Bytes as they read in a failure: printable ASCII as itself, the rest as <hex>.
std::string Visible(const std::string& bytes) {
  // Failure messages are built from this, so an escape sequence reads for example as "<1B>[A"
  // rather than as raw control bytes.
  std::string out;
  // Reading the bytes as unsigned char matters for bytes above 127. A signed char would be
  // sign-extended when passed to %02X and print as eight hex digits instead of two.
  for (unsigned char b : bytes) {
    // 32 to 126 is printable ASCII. DEL (127) and every byte of 128 or more go to the hex branch,
    // so "\x7f" shows as "<7F>".
    if (b >= 32 && b < 127) {
      out += static_cast<char>(b);
    } else {
      // "<XX>" plus the terminator needs five bytes, so eight is enough. snprintf is bounded by
      // sizeof hex in any case.
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", b);
      out += hex;
    }
  }
  return out;
}

// Mouse reports as the decoder gives them: a button going down or up at a cell.
Key Down(int button, int column, int row) { return Key::Mouse({button, column, row, true}); }
// Builds the same report as Down, but with the pressed flag false. The argument order is button,
// then column, then row, as in the MouseReports tables.
Key Up(int button, int column, int row) { return Key::Mouse({button, column, row, false}); }

// Every key the decoder gives at time now.
std::vector<Key> Drain(KeyDecoder& decoder, Clock::time_point now) {
  // Next returns an empty Key both when no bytes remain and when a begun sequence is still inside
  // its wait. So Drain stops at either one and never moves time forward.
  std::vector<Key> keys;
  // Next is always asked with the same now. A sequence whose deadline lies after now stays
  // pending, and a later drain at a later time settles it.
  for (Key k = decoder.Next(now); !k.Empty(); k = decoder.Next(now)) keys.push_back(k);
  // The keys come back in the order the decoder gave them, and each test compares that order
  // exactly.
  return keys;
}

// What the terminfo entries say, as TerminalConsole would read them with tigetstr.
const Bindings kXtermTerminfo = {{"\x1bOP", key::FunctionKey(1)},
                                 {"\x1b[15~", key::FunctionKey(5)},
                                 {"\x1b[21~", key::F10},
                                 {"\x1bOA", key::Up},
                                 {"\x1bOD", key::Left},
                                 {"\x1bOH", key::Home},
                                 {"\x1bOF", key::End},
                                 {"\x1b[2~", key::Insert},
                                 {"\x1b[3~", key::Delete},
                                 {"\x1b[5~", key::PgUp},
                                 {"\x7f", key::Backspace},
                                 {"\x1b[1;5D", key::CtrlLeft},
                                 {"\x1b[1;5C", key::CtrlRight},
                                 {"\x1b[1;5F", key::CtrlEnd}};
// Home and End are bound to the "[1~" and "[4~" forms here. The screen_tmux case also expects
// "\x1b[A" and "\x1b[4;5~", which are not in this table, so those must decode from the decoder's
// built-in sequences.
const Bindings kScreenTerminfo = {
    {"\x1bOP", key::FunctionKey(1)}, {"\x1b[21~", key::F10}, {"\x1bOA", key::Up},
    {"\x1b[1~", key::Home},          {"\x1b[4~", key::End},  {"\x1b[3~", key::Delete}};
// The "\x1b[[" forms cover the linux console's first five function keys. The linux case expects
// "\x1b[[B" as F2 although only "[[A" and "[[E" are listed here.
const Bindings kLinuxTerminfo = {{"\x1b[[A", key::FunctionKey(1)},
                                 {"\x1b[[E", key::FunctionKey(5)},
                                 {"\x1b[17~", key::FunctionKey(6)},
                                 {"\x1b[A", key::Up},
                                 {"\x1b[1~", key::Home},
                                 {"\x1b[4~", key::End}};
// This table binds "\b" to Backspace, yet the vt220 case expects "\b" as the plain character "\b".
// A terminfo entry for a single plain byte does not change that byte's meaning; the last test
// checks the same rule.
const Bindings kVt220Terminfo = {{"\x1bOP", key::FunctionKey(1)},
                                 {"\x1b[17~", key::FunctionKey(6)},
                                 {"\x1b[21~", key::F10},
                                 {"\x1b[A", key::Up},
                                 {"\b", key::Backspace}};
// A console whose keys no built-in sequence covers (FreeBSD's cons25).
const Bindings kCons25Terminfo = {
    {"\x1b[M", key::FunctionKey(1)}, {"\x1b[V", key::F10}, {"\x1b[H", key::Home}};

// One key's bytes as the terminal sends them, and the one key they must decode to.
struct Press {
  std::string bytes;
  K key;
};

// The name doubles as the gtest parameter name through the lambda in INSTANTIATE_TEST_SUITE_P.
// gtest accepts only letters, digits and underscores there, which is why the names use
// underscores.
struct TerminalCase {
  const char* name;
  Bindings terminfo;
  std::vector<Press> presses;
};

// gtest finds this overload by argument-dependent lookup and prints only the case's name, instead
// of dumping the whole struct's bytes in a failure.
void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

// The fixture adds nothing; it only fixes the parameter type that TEST_P reads through GetParam().
class TerminalKeys : public ::testing::TestWithParam<TerminalCase> {};

// Each key decodes at once, alone and in a stream of all of them back to back.
TEST_P(TerminalKeys, DecodeWithoutWaiting) {
  // Each press is checked twice: alone on a fresh decoder, and inside one stream of all presses
  // back to back.
  const TerminalCase& c = GetParam();
  std::string stream;
  std::vector<Key> expected;
  for (const Press& press : c.presses) {
    // A new decoder for each press means a key left half-decoded by one press cannot hide or spoil
    // the next one.
    KeyDecoder decoder(c.terminfo);
    decoder.Feed(press.bytes, t0);
    EXPECT_EQ(Drain(decoder, t0), std::vector<Key>{press.key}) << Visible(press.bytes);
    // No deadline after draining at t0 means the press was decided from its bytes alone, with no
    // Esc wait still open.
    EXPECT_FALSE(decoder.Deadline()) << Visible(press.bytes);
    stream += press.bytes;
    expected.push_back(press.key);
  }
  // A single Feed of the joined bytes checks that each sequence ends exactly where the next one
  // begins. For example, "\x1b[A\x1bOA" must give Up, Up and not one refused run.
  KeyDecoder decoder(c.terminfo);
  decoder.Feed(stream, t0);
  EXPECT_EQ(Drain(decoder, t0), expected);
}

// The tables list sequences that are missing from their terminfo (xterm's "\x1b[B", for one), and
// rxvt has no terminfo at all, so these presses also check the built-in sequences. The literals
// are split as "\x1b" "1" because a hex escape takes every hex digit after it, so "\x1b1" or
// "\x1ba" would be one escape that does not fit in a char. In cons25, "\x1b[M" is also where an
// X10 mouse report begins, so that case shows a terminfo binding decides at once instead of
// waiting for report bytes.
INSTANTIATE_TEST_SUITE_P(PerTerminal, TerminalKeys,
                         ::testing::Values(TerminalCase{"xterm_256color",
                                                        kXtermTerminfo,
                                                        {{"\x1b[A", key::Up},
                                                         {"\x1bOA", key::Up},
                                                         {"\x1b[B", key::Down},
                                                         {"\x1b[C", key::Right},
                                                         {"\x1b[D", key::Left},
                                                         {"\x1b[H", key::Home},
                                                         {"\x1b[F", key::End},
                                                         {"\x1bOH", key::Home},
                                                         {"\x1bOF", key::End},
                                                         {"\x1b[2~", key::Insert},
                                                         {"\x1b[3~", key::Delete},
                                                         {"\x1b[5~", key::PgUp},
                                                         {"\x1b[6~", key::PgDn},
                                                         {"\x1bOP", key::FunctionKey(1)},
                                                         {"\x1bOS", key::FunctionKey(4)},
                                                         {"\x1b[15~", key::FunctionKey(5)},
                                                         {"\x1b[17~", key::FunctionKey(6)},
                                                         {"\x1b[20~", key::FunctionKey(9)},
                                                         {"\x1b[21~", key::F10},
                                                         {"\x1b[1;5D", key::CtrlLeft},
                                                         {"\x1b[1;5C", key::CtrlRight},
                                                         {"\x1b[1;5F", key::CtrlEnd},
                                                         {"\x1b[1;2A", key::Up},
                                                         {"\x1b[1;3D", Key::Extended(155)},
                                                         {"\x1b[1;6D", key::CtrlLeft},
                                                         {"\x1b[3;5~", Key::Extended(147)},
                                                         {"\x1b[1;5H", Key::Extended(119)},
                                                         {"\x1b[1;5A", Key::Extended(141)},
                                                         {"\x1b[1;5B", Key::Extended(145)},
                                                         {"\x1b[5;5~", Key::Extended(132)},
                                                         {"\x1b[6;5~", Key::Extended(118)},
                                                         {"\x1b[2;5~", Key::Extended(146)},
                                                         {"\x1b[1;2H", key::Home},
                                                         {"\x1b[1;3A", Key::Extended(152)},
                                                         {"\x1b[23~", Key::Extended(133)},
                                                         {"\x1b[24~", Key::Extended(134)},
                                                         {"\x1b[1;2P", Key::Extended(84)},
                                                         {"\x1b[1;5Q", Key::Extended(95)},
                                                         {"\x1b[1;3S", Key::Extended(107)},
                                                         {"\x1b[15;2~", Key::Extended(88)},
                                                         {"\x1b[21;5~", Key::Extended(103)},
                                                         {"\x1b[21;3~", Key::Extended(113)},
                                                         {"\x1b[23;2~", Key::Extended(135)},
                                                         {"\x1b[24;2~", Key::Extended(136)},
                                                         {"\x1b[23;5~", Key::Extended(137)},
                                                         {"\x1b[24;6~", Key::Extended(138)},
                                                         {"\x1b[23;3~", Key::Extended(139)},
                                                         {"\x1b[24;7~", Key::Extended(140)},
                                                         {"\x1b[1;9P", Key::Extended(104)},
                                                         {"\x1b"
                                                          "1",
                                                          key::FunctionKey(1)},
                                                         {"\x1b"
                                                          "0",
                                                          key::F10},
                                                         {"\x1b"
                                                          "a",
                                                          Key::Extended(30)},
                                                         {"\x1bM", Key::Extended(50)},
                                                         {"\b", "\b"},
                                                         {"\x1b[Z", Key::Extended(15)},
                                                         {"\x7f", "\x7f"},
                                                         {"\r", key::Enter},
                                                         {"\t", "\t"}}},
                                           TerminalCase{"screen_tmux",
                                                        kScreenTerminfo,
                                                        {{"\x1bOA", key::Up},
                                                         {"\x1b[A", key::Up},
                                                         {"\x1bOD", key::Left},
                                                         {"\x1b[1~", key::Home},
                                                         {"\x1b[4~", key::End},
                                                         {"\x1bOP", key::FunctionKey(1)},
                                                         {"\x1b[21~", key::F10},
                                                         {"\x1b[1;5D", key::CtrlLeft},
                                                         {"\x1b[1;5F", key::CtrlEnd},
                                                         {"\x1b[4;5~", key::CtrlEnd},
                                                         {"\x1b[1;5H", Key::Extended(119)},
                                                         {"\x1b[1;5A", Key::Extended(141)},
                                                         {"\x1b[23~", Key::Extended(133)},
                                                         {"\x1b[1;2P", Key::Extended(84)},
                                                         {"\x1b[17;5~", Key::Extended(99)},
                                                         {"\x1b[Z", Key::Extended(15)},
                                                         {"\x7f", "\x7f"},
                                                         {"\b", "\b"}}},
                                           TerminalCase{"linux",
                                                        kLinuxTerminfo,
                                                        {{"\x1b[[A", key::FunctionKey(1)},
                                                         {"\x1b[[B", key::FunctionKey(2)},
                                                         {"\x1b[[E", key::FunctionKey(5)},
                                                         {"\x1b[17~", key::FunctionKey(6)},
                                                         {"\x1b[21~", key::F10},
                                                         {"\x1b[A", key::Up},
                                                         {"\x1b[1~", key::Home},
                                                         {"\x1b[4~", key::End},
                                                         {"\x1b[6~", key::PgDn},
                                                         {"\x1b[23~", Key::Extended(133)},
                                                         {"\x1b[24~", Key::Extended(134)},
                                                         {"\x1b[25~", Key::Extended(86)},
                                                         {"\x1b[34~", Key::Extended(93)},
                                                         {"\x7f", "\x7f"}}},
                                           TerminalCase{"vt220",
                                                        kVt220Terminfo,
                                                        {{"\x1bOP", key::FunctionKey(1)},
                                                         {"\x1bOR", key::FunctionKey(3)},
                                                         {"\x1b[11~", key::FunctionKey(1)},
                                                         {"\x1b[18~", key::FunctionKey(7)},
                                                         {"\x1b[21~", key::F10},
                                                         {"\x1b[1~", key::Home},
                                                         {"\x1b[4~", key::End},
                                                         {"\x1b[D", key::Left},
                                                         {"\b", "\b"}}},
                                           TerminalCase{"rxvt",
                                                        {},
                                                        {{"\x1b[7~", key::Home},
                                                         {"\x1b[8~", key::End},
                                                         {"\x1b[11~", key::FunctionKey(1)},
                                                         {"\x1b[14~", key::FunctionKey(4)},
                                                         {"\x1bOd", key::CtrlLeft},
                                                         {"\x1bOc", key::CtrlRight},
                                                         {"\x1b[5D", key::CtrlLeft},
                                                         {"\x1b[8^", key::CtrlEnd},
                                                         {"\x1bO5D", key::CtrlLeft},
                                                         {"\x1bO5F", key::CtrlEnd},
                                                         {"\x1bOa", Key::Extended(141)},
                                                         {"\x1bOb", Key::Extended(145)},
                                                         {"\x1b[a", key::Up},
                                                         {"\x1b[7^", Key::Extended(119)},
                                                         {"\x1b[5^", Key::Extended(132)},
                                                         {"\x1b[3$", key::Delete},
                                                         {"\x1b[11^", Key::Extended(94)},
                                                         {"\x1b[23$", Key::Extended(135)},
                                                         {"\x1b[25^", Key::Extended(96)}}},
                                           TerminalCase{"cons25_terminfo_only",
                                                        kCons25Terminfo,
                                                        {{"\x1b[M", key::FunctionKey(1)},
                                                         {"\x1b[V", key::F10},
                                                         {"\x1b[H", key::Home}}}),
                         [](const auto& param) { return std::string(param.param.name); });

// Input fed in one piece at t0, and every key expected from it, with K letting the list mix Key
// values and one-character literals.
struct BytesCase {
  const char* name;
  std::string bytes;
  std::vector<K> keys;
};

// Prints only the case name in failure output, as the PrintTo overloads for the other case types
// do.
void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

// Shared by several suites below; each INSTANTIATE_TEST_SUITE_P adds its own prefix to the test
// names.
class ImmediateBytes : public ::testing::TestWithParam<BytesCase> {};

// Bytes that decode (or vanish) at once, with no terminfo behind them.
TEST_P(ImmediateBytes, Decode) {
  // A default KeyDecoder has no terminfo table and the default Esc wait, so these cases rest on
  // the built-in sequences alone.
  const BytesCase& c = GetParam();
  KeyDecoder decoder;
  decoder.Feed(c.bytes, t0);
  // Many cases end in "x": decoding it as the plain key "x" proves the sequence before it was
  // consumed whole, no more and no fewer bytes.
  EXPECT_EQ(Drain(decoder, t0), Keys(c.keys));
  // Every case must leave nothing pending at t0: each input ends in a complete decision, without
  // needing the Esc wait.
  EXPECT_FALSE(decoder.Deadline());
}

// Each unknown but complete sequence gives a single key::Refused, not one key per byte. A stray
// paste end mark gives nothing at all. In the last case the carriage return both ends the broken
// sequence and still decodes as Enter.
INSTANTIATE_TEST_SUITE_P(
    UnknownSequencesAreRefusedWhole, ImmediateBytes,
    ::testing::Values(
        BytesCase{"HighFunctionKey", "\x1b[99~x", {key::Refused, "x"}},
        BytesCase{"SecondaryAttributesReply", "\x1b[>41;371;0cx", {key::Refused, "x"}},
        BytesCase{"CursorPositionReply", "\x1b[25;80Rx", {key::Refused, "x"}},
        BytesCase{"FunctionKeyWithoutParameters", "\x1b[Px", {key::Refused, "x"}},
        BytesCase{"ModifyOtherKeys", "\x1b[27;5;9~x", {key::Refused, "x"}},
        BytesCase{"StrayPasteEnd", "\x1b[201~x", {"x"}},
        BytesCase{"UnknownSs3", "\x1bOzx", {key::Refused, "x"}},
        BytesCase{"UnknownLinuxFunctionKey", "\x1b[[Zx", {key::Refused, "x"}},
        BytesCase{"UnlistedSequenceWithoutTerminfo", "\x1b[Lx", {key::Refused, "x"}},
        BytesCase{"IntermediateByte", "\x1b[1 qx", {key::Refused, "x"}},
        BytesCase{"BrokenOffByControlByte", "\x1b[12\rx", {key::Refused, key::Enter, "x"}}),
    [](const auto& param) { return std::string(param.param.name); });

// Answers to the program's queries are reports, never keys (no bell, nothing typed).
INSTANTIATE_TEST_SUITE_P(
    TerminalReports, ImmediateBytes,
    ::testing::Values(
        BytesCase{"DeviceAttributes", "\x1b[?1;2cx", {Key::Report("?1;2c"), "x"}},
        BytesCase{"ModeSet", "\x1b[?2004;1$yx", {Key::Report("?2004;1$y"), "x"}},
        BytesCase{"ModeUnknown", "\x1b[?1036;0$y", {Key::Report("?1036;0$y")}},
        BytesCase{"ModeReportWithoutPrivateMarkIsNoReport", "\x1b[2004;1$yx", {key::Refused, "x"}},
        BytesCase{"SecondaryAttributesAreNoReport", "\x1b[>1;2cx", {key::Refused, "x"}}),
    [](const auto& param) { return std::string(param.param.name); });

// Mouse reports as the terminals send them (left click at column 5, row 3;
// a right click and the wheel at 9, 5): one key each, never typed, no bell.
INSTANTIATE_TEST_SUITE_P(
    MouseReports, ImmediateBytes,
    ::testing::Values(
        // xterm, VTE, rxvt-unicode, tmux and GNU screen alike in the SGR form (1006).
        BytesCase{"SgrClickRightClickWheel",
                  "\x1b[<0;5;3M\x1b[<0;5;3m\x1b[<2;9;5M\x1b[<2;9;5m\x1b[<64;9;5Mx",
                  {Down(0, 5, 3), Up(0, 5, 3), Down(2, 9, 5), Up(2, 9, 5), Down(64, 9, 5), "x"}},
        BytesCase{"SgrAltClickFarCell", "\x1b[<8;212;60M", {Down(8, 212, 60)}},
        // Without 1006 (xterm, rxvt-unicode, tmux): button, column, row as bytes plus 32;
        // every release as button 3.
        BytesCase{"X10ClickRightClickWheel",
                  "\x1b[M %#\x1b[M#%#\x1b[M\")%\x1b[M#)%\x1b[M`)%x",
                  {Down(0, 5, 3), Up(3, 5, 3), Down(2, 9, 5), Up(3, 9, 5), Down(64, 9, 5), "x"}},
        // Past column 95 the bytes are no ASCII (nor UTF-8); a report's bytes may be any.
        BytesCase{"X10HighColumn", "\x1b[M \x84[\x1b[M#\xff!", {Down(0, 100, 59), Up(3, 223, 1)}},
        BytesCase{"X10AfterATerminfoKey", "\x1b[A\x1b[M %#", {key::Up, Down(0, 5, 3)}},
        BytesCase{"BrokenSgrReportsAreDropped", "\x1b[<0;5M\x1b[<0;5;3;4M\x1b[<0;5;3Xx", {"x"}},
        BytesCase{"SgrBrokenOffByAControlByte", "\x1b[<0;5\rx", {key::Enter, "x"}},
        BytesCase{
            "EscJoinedToAClickIsEscThenTheClick", "\x1b\x1b[<0;5;3M", {key::Esc, Down(0, 5, 3)}},
        // A double (or triple) click acts once; a click on another cell is a click of its own.
        BytesCase{"DoubleClickActsOnce",
                  "\x1b[<0;5;3M\x1b[<0;5;3m\x1b[<0;5;3M\x1b[<0;5;3m\x1b[<0;5;3M",
                  {Down(0, 5, 3), Up(0, 5, 3), Up(0, 5, 3)}},
        BytesCase{"QuickClicksOnTwoCells",
                  "\x1b[<0;5;3M\x1b[<0;6;3M\x1b[<2;6;3M",
                  {Down(0, 5, 3), Down(0, 6, 3), Down(2, 6, 3)}}),
    [](const auto& param) { return std::string(param.param.name); });

// The input "\0331" is ESC followed by '1', because an octal escape takes at most three digits.
// Esc joined at once to a digit gives a function key, with 0 giving F10. Esc joined to a letter,
// or to another key's full sequence, gives that key's extended code. Where the joined sequence has
// no Alt form, the result is a single Refused; Esc before Enter, a second Esc-letter or a paste
// gives Esc and then that key.
INSTANTIATE_TEST_SUITE_P(
    AltChords, ImmediateBytes,
    ::testing::Values(
        BytesCase{"Alt1IsF1", "\0331", {key::FunctionKey(1)}},
        BytesCase{"Alt5IsF5", "\0335", {key::FunctionKey(5)}},
        BytesCase{"Alt9IsF9", "\0339", {key::FunctionKey(9)}},
        BytesCase{"Alt0IsF10", "\0330", {key::F10}},
        BytesCase{"AltDigitsInARow", "\0330\0331", {key::F10, key::F1}},
        BytesCase{"AltXIsPcAltX", "\x1bx", {Key::Extended(45)}},
        BytesCase{"AltQIsPcAltQ", "\x1bQ", {Key::Extended(16)}},
        BytesCase{"EscBeforeEnter", "\x1b\r", {key::Esc, key::Enter}},
        // rxvt-unicode and PuTTY send Alt with a key as Esc and the key's sequence.
        BytesCase{"AltF10AsRxvtSendsIt", "\x1b\x1b[21~", {Key::Extended(113)}},
        BytesCase{"AltF1Ss3", "\x1b\x1bOP", {Key::Extended(104)}},
        BytesCase{"AltLeft", "\x1b\x1b[D", {Key::Extended(155)}},
        BytesCase{"AltCtrlLeftRxvt", "\x1b\x1bOd", {Key::Extended(155)}},
        BytesCase{"AltShiftF3Rxvt", "\x1b\x1b[25~", {Key::Extended(106)}},
        BytesCase{"AltCtrlEndXterm", "\x1b\x1b[1;5F", {Key::Extended(159)}},
        BytesCase{"AltUnknownSequence", "\x1b\x1b[99~x", {key::Refused, "x"}},
        BytesCase{"AltShiftTabHasNoPcKey", "\x1b\x1b[Z", {key::Refused}},
        BytesCase{"EscBeforeAltLetter", "\x1b\x1bx", {key::Esc, Key::Extended(45)}},
        BytesCase{"EscBeforeAPaste", "\x1b\x1b[200~ab\x1b[201~", {key::Esc, Key::Paste("ab")}}),
    [](const auto& param) { return std::string(param.param.name); });

// Plain and control bytes pass through as character keys, except NUL, which is refused. A UTF-8
// character becomes one code-page byte, or one Refused key if it has none, whatever its byte
// length. A byte that cannot begin valid UTF-8 with the bytes after it is read as Latin-1 instead.
// Latin-1 control bytes are refused, as is each byte of an overlong form.
INSTANTIATE_TEST_SUITE_P(
    PlainAndUtf8, ImmediateBytes,
    ::testing::Values(
        BytesCase{"Letters", "aZ", {"a", "Z"}},
        BytesCase{
            "ControlKeysAreKeys", "\x03\x11\x13\x16\x1a", {"\x03", "\x11", "\x13", "\x16", "\x1a"}},
        BytesCase{"CarriageReturnIsEnterLineFeedIsCtrlJ", "\r\n", {key::Enter, "\n"}},
        BytesCase{"BackspaceAndDelete", "\b\x7f", {"\b", "\x7f"}},
        BytesCase{"NulIsRefused", std::string("\0a", 2), {key::Refused, "a"}},
        BytesCase{"Utf8Accents", "\xc3\xa9\xc3\xbc\xc3\x87", {"\x82", "\x81", "\x80"}},
        BytesCase{"Utf8Symbols", "\xc2\xbd\xc2\xa3\xce\xb1", {"\xab", "\x9c", "\xe0"}},
        BytesCase{"Utf8NotInCp437IsRefused",
                  "\xe2\x82\xac\xf0\x9f\x98\x80x",
                  {key::Refused, key::Refused, "x"}},
        BytesCase{"Latin1BeforeAscii", "\xe9x", {"\x82", "x"}},
        BytesCase{"Latin1Pound", "\xa3", {"\x9c"}},
        BytesCase{"Latin1ControlIsRefused", "\x85x", {key::Refused, "x"}},
        BytesCase{"OverlongSlashIsNoSlash", "\xc0\xafx", {key::Refused, key::Refused, "x"}}),
    [](const auto& param) { return std::string(param.param.name); });

// A lone Esc cannot be told from the start of a sequence until its wait runs out. Until then Next
// gives the empty Key, and Deadline gives the feed time plus kEscapeWait.
TEST(KeyDecoderTiming, LoneEscWaitsItsTimeThenIsEsc) {
  KeyDecoder decoder;
  decoder.Feed("\x1b", t0);
  // The empty Key here means "nothing yet" and is not a key; a loop like Drain stops on it.
  EXPECT_EQ(decoder.Next(t0), Key{});
  ASSERT_TRUE(decoder.Deadline());
  EXPECT_EQ(*decoder.Deadline(), t0 + KeyDecoder::kEscapeWait);
  // The wait is held to at most 50 ms, which bounds how long a lone Esc press takes to act.
  EXPECT_LE(KeyDecoder::kEscapeWait, 50ms);
  // One millisecond early still gives nothing, and exactly at the deadline gives Esc, so the
  // deadline is inclusive.
  EXPECT_EQ(decoder.Next(t0 + KeyDecoder::kEscapeWait - 1ms), Key{});
  EXPECT_EQ(decoder.Next(t0 + KeyDecoder::kEscapeWait), key::Esc);
  EXPECT_FALSE(decoder.Deadline());
}

// The console sleeps until the deadline: it moves on with each byte of a
// begun sequence, and at the deadline the sequence is decided.
TEST(KeyDecoderTiming, TheDeadlineMovesWithEachByte) {
  // Worked numbers: Esc at 0 ms and "[" at 20 ms put the deadline at 20 + 25 = 45 ms, since the
  // wait counts from the latest byte. At 45 ms the unfinished "\x1b[" is refused.
  KeyDecoder decoder;
  decoder.Feed("\x1b", t0);
  decoder.Feed("[", t0 + 20ms);
  EXPECT_EQ(decoder.Next(t0 + 30ms), Key{});
  ASSERT_TRUE(decoder.Deadline());
  EXPECT_EQ(*decoder.Deadline(), t0 + 45ms);
  EXPECT_EQ(decoder.Next(t0 + 44ms), Key{});
  EXPECT_EQ(decoder.Next(t0 + 45ms), key::Refused);
  // "D" at 60 ms would finish "\x1b[D", so it is held as a late rest. The window runs half a
  // second from the refusal at 45 ms, giving 545 ms.
  decoder.Feed("D", t0 + 60ms);
  EXPECT_EQ(*decoder.Deadline(), t0 + 545ms) << "a late rest is awaited for half a second";
  // Once the rest completes a sequence, it is dropped with no key, and the late window closes, so
  // no deadline remains.
  EXPECT_EQ(decoder.Next(t0 + 60ms), Key{});
  EXPECT_FALSE(decoder.Deadline());
}

// One read's bytes; at is the offset from t0 used both for the Feed and for the drain that follows
// it.
struct Chunk {
  std::string bytes;
  Clock::duration at;
};

// One timed scenario: the reads in order, the keys they must give once every wait is over, and the
// Esc wait to build the decoder with.
struct TimedCase {
  const char* name;
  std::vector<Chunk> chunks;
  std::vector<K> keys;  // all the keys, once every wait is over
  // Cases that test a longer ESCDELAY set this field; the rest use the default wait.
  std::chrono::milliseconds escapeWait = KeyDecoder::kEscapeWait;
};

// Prints only the case name in failure output, keeping the chunk bytes out of gtest's parameter
// dump.
void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

// Parameterised over TimedCase and used by four suites, each covering one way bytes can be split
// over time.
class TimedBytes : public ::testing::TestWithParam<TimedCase> {};

// Bytes arriving in pieces: asked after every piece and once more when all
// waits are over, the decoder gives exactly these keys.
TEST_P(TimedBytes, Decode) {
  // Every timed case is run through the same loop: feed each chunk at its time, drain at that
  // time, then drain once more far later.
  const TimedCase& c = GetParam();
  // An empty terminfo table, so timing is tested on the built-in sequences only.
  KeyDecoder decoder({}, c.escapeWait);
  std::vector<Key> keys;
  for (const Chunk& chunk : c.chunks) {
    decoder.Feed(chunk.bytes, t0 + chunk.at);
    // Each drain is at the chunk's own time. A wait left open by one chunk is settled only when a
    // later chunk's time, or the final drain, reaches its deadline.
    for (const auto& k : Drain(decoder, t0 + chunk.at)) keys.push_back(k);
  }
  // The final drain at t0 + 1 s stands for "once every wait is over". It gives any Esc, refusal or
  // late-window decision still pending after the last chunk.
  for (const auto& k : Drain(decoder, t0 + 1s)) keys.push_back(k);
  EXPECT_EQ(keys, Keys(c.keys));
  // After the last drain nothing may be left pending, so every case ends fully decided.
  EXPECT_FALSE(decoder.Deadline());
}

// Worked numbers with the default 25 ms wait: "[A" at 10 ms joins the Esc at 0 ms into Up, while
// "r" at 30 ms arrives after the Esc was due at 25 ms and is typed. "\x1b[1;" is refused at 25 ms,
// and its "A" at 30 ms is a late rest and gives nothing. A UTF-8 lead byte waits like Esc: alone,
// it is read as Latin-1, and a continuation byte arriving after the wait is read as Latin-1 too.
INSTANTIATE_TEST_SUITE_P(
    Pieces, TimedBytes,
    ::testing::Values(
        TimedCase{"ArrowSplitAfterEsc", {{"\x1b", 0ms}, {"[A", 10ms}}, {key::Up}},
        TimedCase{
            "CtrlLeftInThreePieces", {{"\x1b[", 0ms}, {"1;5", 5ms}, {"D", 20ms}}, {key::CtrlLeft}},
        TimedCase{"LinuxF1Split", {{"\x1b[", 0ms}, {"[A", 3ms}}, {key::FunctionKey(1)}},
        TimedCase{"EscThenLetterLater", {{"\x1b", 0ms}, {"r", 30ms}}, {key::Esc, "r"}},
        TimedCase{"EscThenDigitLater", {{"\x1b", 0ms}, {"0", 40ms}}, {key::Esc, "0"}},
        TimedCase{"DoubleEsc", {{"\x1b\x1b", 0ms}}, {key::Esc, key::Esc}},
        // Esc joined at once to a key's sequence is that key with Alt; apart they are two keys.
        TimedCase{"EscAndF1Together", {{"\x1b\x1bOP", 0ms}}, {Key::Extended(104)}},
        TimedCase{"EscAndArrowTogether", {{"\x1b\x1b[A", 0ms}}, {Key::Extended(152)}},
        TimedCase{"EscThenArrowLater", {{"\x1b", 0ms}, {"\x1b[A", 40ms}}, {key::Esc, key::Up}},
        TimedCase{
            "AltArrowSplitAfterEscEsc", {{"\x1b\x1b", 0ms}, {"[A", 10ms}}, {Key::Extended(152)}},
        TimedCase{"UnfinishedCsiIsRefused", {{"\x1b[1;", 0ms}, {"A", 30ms}}, {key::Refused}},
        TimedCase{"LoneSs3IntroducerIsAltO", {{"\x1bO", 0ms}}, {Key::Extended(24)}},
        TimedCase{"Utf8Split", {{"\xc3", 0ms}, {"\xa9", 5ms}}, {"\x82"}},
        TimedCase{"Latin1LeadAloneAfterWait", {{"\xe9", 0ms}}, {"\x82"}},
        TimedCase{"Utf8TailTooLateIsLatin1", {{"\xe9", 0ms}, {"\xa3", 30ms}}, {"\x82", "\x9c"}}),
    [](const auto& param) { return std::string(param.param.name); });

// A key whose bytes come apart: the wait starts again with each byte, so a
// key is whole however slowly it comes, as long as no pause is longer than
// the wait; a sequence once begun is never typed, its late rest is dropped.
INSTANTIATE_TEST_SUITE_P(
    StraddlingTheWait, TimedBytes,
    ::testing::Values(
        TimedCase{"LeftAt20msSteps", {{"\x1b", 0ms}, {"[", 20ms}, {"D", 40ms}}, {key::Left}},
        TimedCase{"F10At20msSteps",
                  {{"\x1b", 0ms}, {"[", 20ms}, {"2", 40ms}, {"1", 60ms}, {"~", 80ms}},
                  {key::F10}},
        TimedCase{"CtrlLeftAt20msSteps",
                  {{"\x1b", 0ms}, {"[1", 20ms}, {";", 40ms}, {"5", 60ms}, {"D", 80ms}},
                  {key::CtrlLeft}},
        TimedCase{"F10At150msStepsWithEscDelay200",
                  {{"\x1b", 0ms}, {"[", 120ms}, {"2", 270ms}, {"1", 420ms}, {"~", 550ms}},
                  {key::F10},
                  200ms},
        TimedCase{"CtrlLeftAt250msStepsWithEscDelay400",
                  {{"\x1b[", 0ms}, {"1;", 250ms}, {"5", 500ms}, {"D", 750ms}},
                  {key::CtrlLeft},
                  400ms},
        TimedCase{"AltF10At20msSteps",
                  {{"\x1b", 0ms}, {"\x1b", 20ms}, {"[21", 40ms}, {"~", 60ms}},
                  {Key::Extended(113)}},
        TimedCase{"LeftTailAfterTheWait", {{"\x1b[", 0ms}, {"D", 30ms}}, {key::Refused}},
        TimedCase{"F10TailAfterTheWait", {{"\x1b[2", 0ms}, {"1~", 40ms}}, {key::Refused}},
        TimedCase{"CtrlLeftTailAfterTheWait", {{"\x1b[1;5", 0ms}, {"D", 50ms}}, {key::Refused}},
        TimedCase{"F1Ss3TailAfterTheWait", {{"\x1bO", 0ms}, {"P", 30ms}}, {Key::Extended(24)}},
        TimedCase{"AltF10TailAfterTheWait", {{"\x1b\x1b[", 0ms}, {"21~", 40ms}}, {key::Refused}},
        TimedCase{"TailThenTyping",
                  {{"\x1b[", 0ms}, {"21~", 130ms}, {"ab", 140ms}},
                  {key::Refused, "a", "b"},
                  100ms},
        TimedCase{
            "TypingAfterTheLateWindow", {{"\x1b[1;", 0ms}, {"x", 600ms}}, {key::Refused, "x"}}),
    [](const auto& param) { return std::string(param.param.name); });

// A slow link: the rest of a key arriving after its Esc was already taken is
// recognised and dropped, never typed; what a person types after Esc is kept.
INSTANTIATE_TEST_SUITE_P(
    LateTails, TimedBytes,
    ::testing::Values(
        TimedCase{"F10TailLate", {{"\x1b", 0ms}, {"[21~", 30ms}}, {key::Esc}},
        TimedCase{"F1TailLate", {{"\x1b", 0ms}, {"OP", 40ms}}, {key::Esc}},
        TimedCase{"CtrlHomeTailByteByByte",
                  {{"\x1b", 0ms}, {"[", 30ms}, {"1", 90ms}, {";5", 150ms}, {"H", 300ms}},
                  {key::Esc}},
        TimedCase{"LinuxF1TailLate", {{"\x1b", 0ms}, {"[[A", 100ms}}, {key::Esc}},
        TimedCase{
            "TailThenTyping", {{"\x1b", 0ms}, {"[3~", 30ms}, {"ab", 60ms}}, {key::Esc, "a", "b"}},
        TimedCase{
            "UnfinishedTailDropped", {{"\x1b", 0ms}, {"[2", 30ms}, {"x", 600ms}}, {key::Esc, "x"}},
        TimedCase{"BracketAloneIsTyped", {{"\x1b", 0ms}, {"[", 30ms}}, {key::Esc, "["}},
        TimedCase{"OAndNoKeyLetterIsTyped", {{"\x1b", 0ms}, {"Ok", 30ms}}, {key::Esc, "O", "k"}},
        TimedCase{
            "TailAfterTheWindowIsTyped", {{"\x1b", 0ms}, {"OP", 700ms}}, {key::Esc, "O", "P"}},
        TimedCase{"OnlyRightAfterALoneEsc", {{"a", 0ms}, {"[A", 30ms}}, {"a", "[", "A"}},
        TimedCase{"PasteMarkLate",
                  {{"\x1b", 0ms}, {"[200~ab\x1b[201~", 30ms}},
                  {key::Esc, Key::Paste("ab")}},
        TimedCase{
            "EscEnterThenTail", {{"\x1b\r", 0ms}, {"[A", 30ms}}, {key::Esc, key::Enter, "[", "A"}}),
    [](const auto& param) { return std::string(param.param.name); });

// A mouse report whose bytes come apart is one report within the wait, and
// nothing at all (no bell, nothing typed) when the wait cuts it.
INSTANTIATE_TEST_SUITE_P(
    MouseInPieces, TimedBytes,
    ::testing::Values(
        TimedCase{"SgrSplitWithinTheWait",
                  {{"\x1b[<0;1", 0ms}, {"2;", 10ms}, {"9M", 20ms}},
                  {Down(0, 12, 9)}},
        TimedCase{"SgrSplitAfterEsc", {{"\x1b", 0ms}, {"[<0;12;9M", 10ms}}, {Down(0, 12, 9)}},
        TimedCase{
            "X10SplitWithinTheWait", {{"\x1b[M", 0ms}, {" ", 10ms}, {"%#", 20ms}}, {Down(0, 5, 3)}},
        TimedCase{"SgrRestTooLate", {{"\x1b[<0;1", 0ms}, {"2;9M", 60ms}, {"a", 70ms}}, {"a"}},
        TimedCase{"SgrAfterEscTooLate", {{"\x1b", 0ms}, {"[<0;12;9M", 60ms}}, {key::Esc}},
        TimedCase{"X10RestTooLate", {{"\x1b[M ", 0ms}, {"\x84#", 60ms}, {"a", 70ms}}, {"a"}},
        TimedCase{"X10ReleaseTooLate", {{"\x1b[M", 0ms}, {"#%#", 100ms}}, {}},
        TimedCase{"SlowDoubleClickIsTwoClicks",
                  {{"\x1b[<0;5;3M\x1b[<0;5;3m", 0ms}, {"\x1b[<0;5;3M", 600ms}},
                  {Down(0, 5, 3), Up(0, 5, 3), Down(0, 5, 3)}},
        TimedCase{"DoubleClickInTwoReads",
                  {{"\x1b[<0;5;3M\x1b[<0;5;3m", 0ms}, {"\x1b[<0;5;3M\x1b[<0;5;3m", 200ms}},
                  {Down(0, 5, 3), Up(0, 5, 3), Up(0, 5, 3)}}),
    [](const auto& param) { return std::string(param.param.name); });

// EscapeWaitFrom reads an ESCDELAY-style value in milliseconds. Unset, empty, negative or
// non-numeric text, or a trailing unit, falls back to 25 ms. "0" is raised to 1 ms, and anything
// above 10000 ms is capped at 10000 ms.
TEST(KeyDecoderTiming, EscDelaySetsTheWait) {
  struct Case {
    const char* value;
    std::chrono::milliseconds wait;
  };
  // Each case pairs a setting with the wait it must give, and the failure message shows "(unset)"
  // for the null case.
  for (const Case& c : {Case{nullptr, 25ms}, Case{"", 25ms}, Case{"100", 100ms}, Case{"0", 1ms},
                        Case{"5000", 5000ms}, Case{"99999", 10000ms}, Case{"-5", 25ms},
                        Case{"fast", 25ms}, Case{"100ms", 25ms}}) {
    EXPECT_EQ(KeyDecoder::EscapeWaitFrom(c.value), c.wait) << (c.value ? c.value : "(unset)");
  }
  // With ESCDELAY=200 a key whose bytes come 150 ms apart is still that key.
  KeyDecoder decoder({}, 200ms);
  // With a 200 ms wait, a draining call at 150 ms still finds the Esc pending, with its deadline
  // at 200 ms.
  decoder.Feed("\x1b", t0);
  EXPECT_EQ(decoder.Next(t0 + 150ms), Key{});
  EXPECT_EQ(*decoder.Deadline(), t0 + 200ms);
  // The rest arrives at 150 ms, before that deadline, so the whole sequence is F10 and no Esc is
  // given.
  decoder.Feed("[21~", t0 + 150ms);
  EXPECT_EQ(Drain(decoder, t0 + 150ms), std::vector<Key>{key::F10});
}

// Every key the decoder gives when bytes arrive in these pieces.
std::vector<Key> DecodePieces(KeyDecoder& decoder, const std::vector<Chunk>& chunks) {
  // The same loop as TimedBytes uses, but with no final drain, so a paste must be given by the
  // time of some chunk.
  std::vector<Key> keys;
  for (const Chunk& chunk : chunks) {
    // An empty chunk feeds no bytes but still drains at its time, which works as a clock tick for
    // a paste left open.
    decoder.Feed(chunk.bytes, t0 + chunk.at);
    for (const auto& k : Drain(decoder, t0 + chunk.at)) keys.push_back(k);
  }
  return keys;
}

// A paste scenario: the reads at their times, and the keys they must give with no final drain
// after the last read.
struct PasteCase {
  const char* name;
  std::vector<Chunk> chunks;
  std::vector<K> keys;
};

// Prints only the case name in failure output, as for the other case types.
void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

// Parameterised over PasteCase; the one suite using it is BracketedPaste.
class Pastes : public ::testing::TestWithParam<PasteCase> {};

// A whole paste, start mark to end mark, must come out as one Paste key holding its text, whatever
// happens inside it.
TEST_P(Pastes, AreOneKeyOfText) {
  KeyDecoder decoder;
  // GetParam() is read twice here, once for the chunks and once for the expected keys; both come
  // from the same case.
  EXPECT_EQ(DecodePieces(decoder, GetParam().chunks), Keys(GetParam().keys));
  // After the drains nothing may be pending, not even a paste whose end mark never came.
  EXPECT_FALSE(decoder.Deadline());
}

// Inside a paste, "\r\n" and a lone "\n" each become "\r". Each Esc becomes a NUL, so key
// sequences in a paste are text and are not decoded. A character outside the code page also
// becomes NUL there, not Refused. The expected strings are built with an explicit length because a
// literal would stop at its first NUL. A paste whose end mark never comes is given as it stands
// once it has waited long enough, and the later "d" is typed.
INSTANTIATE_TEST_SUITE_P(
    BracketedPaste, Pastes,
    ::testing::Values(PasteCase{"LinesAndTheKeyAfter",
                                {{"\x1b[200~ab\r\ncd\nR\x1b[201~x", 0ms}},
                                {Key::Paste("ab\rcd\rR"), "x"}},
                      PasteCase{"KeysInsideAreText",
                                {{"\x1b[200~\x1b[21~\x1bOP\x1b[201~", 0ms}},
                                {Key::Paste(std::string("\0[21~\0OP", 8))}},
                      PasteCase{"MarksCutByReads",
                                {{"\x1b[20", 0ms}, {"0~a", 1ms}, {"b\x1b[2", 2ms}, {"01~", 3ms}},
                                {Key::Paste("ab")}},
                      PasteCase{"Utf8AndCharactersOutsideTheCodePage",
                                {{"\x1b[200~\xc3\xa9\xe2\x82\xac\x1b[201~", 0ms}},
                                {Key::Paste(std::string("\x82\0", 2))}},
                      PasteCase{"EmptyPasteIsNoKey", {{"\x1b[200~\x1b[201~a", 0ms}}, {"a"}},
                      PasteCase{"EndMarkNeverComes",
                                {{"\x1b[200~abc", 0ms}, {"", 999ms}, {"", 1000ms}, {"d", 1100ms}},
                                {Key::Paste("abc"), "d"}}),
    [](const auto& param) { return std::string(param.param.name); });

// Builds a paste of at least 100 KiB from one repeated line and feeds it in 512-byte reads, all at
// t0. That cuts the marks and line ends at varied points, and checks both the kept text and the
// time taken.
TEST(BracketedPaste, ALargePasteKeepsABoundedTextAndCostsLittle) {
  KeyDecoder decoder;
  const std::string line = "0123456789 the quick brown fox jumps over the lazy dog\r\n";
  std::string paste = "\x1b[200~";
  while (paste.size() < 100 * 1024) paste += line;
  paste += "\x1b[201~z";
  std::vector<Key> keys;
  const auto started = std::chrono::steady_clock::now();
  for (std::size_t at = 0; at < paste.size(); at += 512) {
    decoder.Feed(std::string_view(paste).substr(at, 512), t0);
    for (const auto& k : Drain(decoder, t0)) keys.push_back(k);
  }
  const auto spent = std::chrono::steady_clock::now() - started;
  // Exactly two keys: one Paste for everything between the marks, and then the 'z' typed after the
  // end mark.
  ASSERT_EQ(keys.size(), 2u);
  ASSERT_TRUE(keys[0].IsPaste());
  // The offset 6 is the length of the "\x1b[200~" start mark. The kept text is the first
  // kPasteLimit bytes after it, converted by PastedCp437 as the decoder converts pasted text.
  EXPECT_EQ(keys[0].Text(), PastedCp437(paste.substr(6, KeyDecoder::kPasteLimit)));
  EXPECT_EQ(keys[1], Key('z'));
  // The elapsed time is measured with steady_clock around the feeding loop only. It must stay
  // under half a second.
  EXPECT_LT(spent, 500ms);
}

// Any bytes at any times: every key given is one the PC could hold (a
// character or an extended code in a byte) or a paste, report or mouse report, nothing stays
// pending once every wait is over, and nothing is read out of bounds.
TEST(KeyDecoderRobustness, AnyBytesDrainToKeys) {
  // Random input is drawn from this alphabet. It mixes Esc, bytes that begin or end sequences,
  // control bytes, a NUL, and whole and partial UTF-8 characters.
  static const char kBytes[] =
      "\x1b\x1b\x1b[[O;~^$@?<Mm0123456789ABCDHPZabcdy\r\n\x7f\0\xc3\xa9\xe2\x82\xac\xf0\x9f\xff";
  // sizeof counts the terminating NUL, so subtracting one drops it. Passing the length also keeps
  // the NUL inside the literal, which a plain const char* conversion would stop at.
  const std::string alphabet(kBytes, sizeof kBytes - 1);
  // A fixed seed makes every run feed the same bytes at the same times, so a failure repeats
  // exactly.
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    // A linear congruential step; unsigned arithmetic wraps modulo 2^32.
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat with short periods, so they are shifted away before
    // taking the remainder.
    return (seed >> 8) % n;
  };
  for (int run = 0; run < 300; ++run) {
    // Each of the 300 runs picks an Esc wait of 1 to 40 ms, so the same bytes meet both short and
    // long waits.
    KeyDecoder decoder({}, std::chrono::milliseconds(1 + next(40)));
    Clock::time_point now = t0;
    for (int chunk = 0; chunk < 20; ++chunk) {
      std::string bytes;
      // Each chunk holds 0 to 7 random bytes; an empty chunk still advances time and drains.
      for (std::uint32_t i = 0, n = next(8); i < n; ++i) {
        bytes += alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
      }
      // About one chunk in ten gets a paste mark added: a start mark on even chunk indexes and an
      // end mark on odd ones. This leaves pastes open, closed, empty or unmatched.
      if (next(10) == 0) bytes += chunk % 2 == 0 ? "\x1b[200~" : "\x1b[201~";
      // Time moves on 0 to 59 ms per chunk, so some chunks land inside the wait and others after
      // it.
      now += std::chrono::milliseconds(next(60));
      decoder.Feed(bytes, now);
      for (const Key& k : Drain(decoder, now)) {
        // A key the PC could hold is a character, extended code or Refused whose code fits in 0 to
        // 255.
        const bool pcKey =
            (k.IsCharacter() || k.IsExtended() || k.IsRefused()) && k.Code() >= 0 && k.Code() < 256;
        EXPECT_TRUE(pcKey || k.IsPaste() || k.IsReport() || k.IsMouse()) << KeyName(k);
      }
    }
    // Ten seconds past the last chunk is beyond every wait and late window, so anything still
    // pending must come out here.
    Drain(decoder, now + 10s);
    EXPECT_FALSE(decoder.Deadline()) << "run " << run;
  }
}

// A terminfo entry wins over a built-in sequence, and plain bytes keep their meaning.
TEST(KeyDecoderTerminfo, OverridesBuiltInsButNotPlainBytes) {
  // The terminfo entries bind "\x1b[11~" to F9 (rxvt and vt220 give F1 for it), "\x7f" to
  // Backspace and "\r" to Esc.
  KeyDecoder decoder(
      {{"\x1b[11~", key::FunctionKey(9)}, {"\x7f", key::Backspace}, {"\r", key::Esc}});
  decoder.Feed("\x1b[11~\x7f\r", t0);
  // The sequence takes the terminfo meaning, but the single bytes "\x7f" and "\r" keep their plain
  // meanings, DEL and Enter.
  EXPECT_EQ(Drain(decoder, t0), Keys({key::FunctionKey(9), "\x7f", key::Enter}));
}

}  // namespace
}  // namespace cnf
