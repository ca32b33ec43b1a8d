/*
 * Tests the byte-to-key decoder. Terminal input is fed with Feed at a time point, keys are pulled
 * with Next until it returns an empty string, and Deadline reports whether bytes are being held
 * until a wait runs out. Tables cover per-terminal escape sequences with and without terminfo
 * bindings, sequences that must vanish whole, Alt chords, plain, UTF-8 and Latin-1 bytes, and
 * input split across time. Name turns keys into readable labels so mismatches print as names.
 */
#include "console/KeyDecoder.h"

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

// A fixed start time; every test gives times as offsets from it, so nothing depends on the real
// clock.
const Clock::time_point t0{};

// Key texts as readable names, so a failure shows "F10" rather than raw bytes.
std::string Name(const std::string& key) {
  // Checked first, so these exact texts print by name before the extended-code and byte fallbacks
  // are tried.
  static const std::vector<std::pair<std::string, const char*>> names = {
      {key::Up, "Up"},        {key::Down, "Down"},      {key::Left, "Left"},
      {key::Right, "Right"},  {key::Home, "Home"},      {key::End, "End"},
      {key::Insert, "Ins"},   {key::Delete, "Del"},     {key::PgUp, "PgUp"},
      {key::PgDn, "PgDn"},    {key::CtrlLeft, "^Left"}, {key::CtrlRight, "^Right"},
      {key::CtrlEnd, "^End"}, {key::Enter, "Enter"},    {key::Esc, "Esc"}};
  for (const auto& [text, name] : names) {
    if (key == text) return name;
  }
  if (key::IsExtended(key)) {
    const int code = key::ExtendedCode(key);
    // Extended codes kF1Code through kF10Code print as F1 to F10; kF1Code is 59 and kF10Code 68,
    // as the Key tests show, so subtracting 58 gives the number.
    if (code >= key::kF1Code && code <= key::kF10Code) return "F" + std::to_string(code - 58);
    // Any other extended key prints its bare number, as ext15 does.
    return "ext" + std::to_string(code);
  }
  std::string out;
  for (unsigned char b : key) {
    // Printable ASCII passes through; every other byte shows as two hex digits in angle brackets,
    // so 0x7F prints <7F>.
    if (b >= 32 && b < 127) {
      out += static_cast<char>(b);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", b);
      out += hex;
    }
  }
  return out;
}

std::vector<std::string> Names(const std::vector<std::string>& keys) {
  std::vector<std::string> names;
  for (const auto& k : keys) names.push_back(Name(k));
  return names;
}

// Every key the decoder gives at time now.
std::vector<std::string> Drain(KeyDecoder& decoder, Clock::time_point now) {
  std::vector<std::string> keys;
  // An empty string from Next means no key is ready at now, which ends the loop.
  for (std::string k = decoder.Next(now); !k.empty(); k = decoder.Next(now)) keys.push_back(k);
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
                                 {"\x7f", std::string(1, key::kBackspace)},
                                 {"\x1b[1;5D", key::CtrlLeft},
                                 {"\x1b[1;5C", key::CtrlRight},
                                 {"\x1b[1;5F", key::CtrlEnd}};
// Each binding pairs the bytes a terminal sends with the key they stand for. Only terminfo-listed
// sequences appear in these tables; every other press in a case relies on built-in sequences.
const Bindings kScreenTerminfo = {
    {"\x1bOP", key::FunctionKey(1)}, {"\x1b[21~", key::F10}, {"\x1bOA", key::Up},
    {"\x1b[1~", key::Home},          {"\x1b[4~", key::End},  {"\x1b[3~", key::Delete}};
// Only F1 and F5 of the ESC [ [ letter form are bound here, yet the linux case also decodes ESC [
// [ B, which no entry names.
const Bindings kLinuxTerminfo = {{"\x1b[[A", key::FunctionKey(1)},
                                 {"\x1b[[E", key::FunctionKey(5)},
                                 {"\x1b[17~", key::FunctionKey(6)},
                                 {"\x1b[A", key::Up},
                                 {"\x1b[1~", key::Home},
                                 {"\x1b[4~", key::End}};
// This entry binds \b to backspace, but the vt220 case still expects \b as itself, because plain
// bytes keep their meaning over terminfo.
const Bindings kVt220Terminfo = {{"\x1bOP", key::FunctionKey(1)},
                                 {"\x1b[17~", key::FunctionKey(6)},
                                 {"\x1b[21~", key::F10},
                                 {"\x1b[A", key::Up},
                                 {"\b", std::string(1, key::kBackspace)}};
// A console whose keys no built-in sequence covers (FreeBSD's cons25).
const Bindings kCons25Terminfo = {
    {"\x1b[M", key::FunctionKey(1)}, {"\x1b[V", key::F10}, {"\x1b[H", key::Home}};

// One key press: the bytes a terminal sends and the key text they must decode to.
struct Press {
  std::string bytes;
  std::string key;
};

// A terminal's terminfo bindings and the presses that must decode under them.
struct TerminalCase {
  const char* name;
  Bindings terminfo;
  std::vector<Press> presses;
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

class TerminalKeys : public ::testing::TestWithParam<TerminalCase> {};

// Each key decodes at once, alone and in a stream of all of them back to back.
TEST_P(TerminalKeys, DecodeWithoutWaiting) {
  const TerminalCase& c = GetParam();
  std::string stream;
  std::vector<std::string> expected;
  for (const Press& press : c.presses) {
    // A fresh decoder per press, so no state left by an earlier press helps this one decode.
    KeyDecoder decoder(c.terminfo);
    decoder.Feed(press.bytes, t0);
    EXPECT_EQ(Names(Drain(decoder, t0)), Names({press.key})) << Name(press.bytes);
    // No deadline means the decoder holds no unfinished prefix, so the key was complete without
    // any wait.
    EXPECT_FALSE(decoder.Deadline()) << Name(press.bytes);
    stream += press.bytes;
    expected.push_back(press.key);
  }
  // Fed back to back, the stream shows that no sequence swallows the start of the next; ESC [ A
  // followed by ESC O A must give two Ups.
  KeyDecoder decoder(c.terminfo);
  decoder.Feed(stream, t0);
  EXPECT_EQ(Names(Drain(decoder, t0)), Names(expected));
}

// The rxvt case has no terminfo, so every sequence it lists is built in. The cons25 sequences come
// only from terminfo, and ESC [ M without terminfo vanishes in the ImmediateBytes cases. xterm's
// 0x7F and Tab come out as the same bytes despite the backspace binding.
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
                                                         {"\x1b[1;3D", key::Left},
                                                         {"\x1b[1;6D", key::CtrlLeft},
                                                         {"\x1b[3;5~", key::Delete},
                                                         {"\x1b[Z", key::Extended(15)},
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
                                                         {"\x1b[4;5~", key::CtrlEnd}}},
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
                                                         {"\x1bO5F", key::CtrlEnd}}},
                                           TerminalCase{"cons25_terminfo_only",
                                                        kCons25Terminfo,
                                                        {{"\x1b[M", key::FunctionKey(1)},
                                                         {"\x1b[V", key::F10},
                                                         {"\x1b[H", key::Home}}}),
                         [](const auto& param) { return std::string(param.param.name); });

// Bytes fed all at once and the keys they must give, decoded with no terminfo.
struct BytesCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> keys;
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

class ImmediateBytes : public ::testing::TestWithParam<BytesCase> {};

// Bytes that decode (or vanish) at once, with no terminfo behind them.
TEST_P(ImmediateBytes, Decode) {
  const BytesCase& c = GetParam();
  // A decoder with no bindings, so only built-in sequences and byte rules apply.
  KeyDecoder decoder;
  decoder.Feed(c.bytes, t0);
  EXPECT_EQ(Names(Drain(decoder, t0)), Names(c.keys));
  // No case may leave a deadline pending; the trailing x in many cases proves decoding resumes
  // right after a dropped sequence.
  EXPECT_FALSE(decoder.Deadline());
}

// Sequences the decoder does not know, terminal replies and paste marks among them, are dropped
// together with their final byte. A control byte inside a sequence breaks it off and then decodes
// as its own key, so ESC [ 1 2 CR gives Enter.
INSTANTIATE_TEST_SUITE_P(
    UnknownSequencesVanishWhole, ImmediateBytes,
    ::testing::Values(BytesCase{"HighFunctionKey", "\x1b[99~x", {"x"}},
                      BytesCase{"F11", "\x1b[23~x", {"x"}},
                      BytesCase{"ShiftF1", "\x1b[1;2Px", {"x"}},
                      BytesCase{"ShiftF5", "\x1b[15;2~x", {"x"}},
                      BytesCase{"DeviceAttributesReply", "\x1b[?1;2cx", {"x"}},
                      BytesCase{"SecondaryAttributesReply", "\x1b[>41;371;0cx", {"x"}},
                      BytesCase{"CursorPositionReply", "\x1b[25;80Rx", {"x"}},
                      BytesCase{"BracketedPasteMark", "\x1b[200~x", {"x"}},
                      BytesCase{"UnknownSs3", "\x1bOzx", {"x"}},
                      BytesCase{"UnknownLinuxFunctionKey", "\x1b[[Zx", {"x"}},
                      BytesCase{"UnlistedSequenceWithoutTerminfo", "\x1b[Mx", {"x"}},
                      BytesCase{"IntermediateByte", "\x1b[1 qx", {"x"}},
                      BytesCase{"BrokenOffByControlByte", "\x1b[12\rx", {key::Enter, "x"}}),
    [](const auto& param) { return std::string(param.param.name); });

// ESC followed at once by a digit is a function key, with digit 0 meaning F10, and two such chords
// in a row give two keys. ESC followed by a letter gives the extended code listed. ESC before CR
// is no chord and gives Esc then Enter.
INSTANTIATE_TEST_SUITE_P(
    AltChords, ImmediateBytes,
    ::testing::Values(BytesCase{"Alt1IsF1", "\0331", {key::FunctionKey(1)}},
                      BytesCase{"Alt5IsF5", "\0335", {key::FunctionKey(5)}},
                      BytesCase{"Alt9IsF9", "\0339", {key::FunctionKey(9)}},
                      BytesCase{"Alt0IsF10", "\0330", {key::F10}},
                      BytesCase{"AltDigitsInARow", "\0330\0331", {key::F10, key::F1}},
                      BytesCase{"AltXIsPcAltX", "\x1bx", {key::Extended(45)}},
                      BytesCase{"AltQIsPcAltQ", "\x1bQ", {key::Extended(16)}},
                      BytesCase{"EscBeforeEnter", "\x1b\r", {key::Esc, key::Enter}}),
    [](const auto& param) { return std::string(param.param.name); });

// Bytes outside ASCII come out as one byte each. A valid UTF-8 sequence maps to its CP437 byte or
// vanishes when it has none. A high byte with no valid continuation is taken alone as Latin-1,
// though a Latin-1 control byte vanishes, and the overlong two-byte form is rejected rather than
// read as a slash. NUL is dropped, while control bytes stay keys.
INSTANTIATE_TEST_SUITE_P(
    PlainAndUtf8, ImmediateBytes,
    ::testing::Values(
        BytesCase{"Letters", "aZ", {"a", "Z"}},
        BytesCase{
            "ControlKeysAreKeys", "\x03\x11\x13\x16\x1a", {"\x03", "\x11", "\x13", "\x16", "\x1a"}},
        BytesCase{"CarriageReturnAndLineFeedAreEnter", "\r\n", {key::Enter, key::Enter}},
        BytesCase{"BackspaceAndDelete", "\b\x7f", {"\b", "\x7f"}},
        BytesCase{"NulVanishes", std::string("\0a", 2), {"a"}},
        BytesCase{"Utf8Accents", "\xc3\xa9\xc3\xbc\xc3\x87", {"\x82", "\x81", "\x80"}},
        BytesCase{"Utf8Symbols", "\xc2\xbd\xc2\xa3\xce\xb1", {"\xab", "\x9c", "\xe0"}},
        BytesCase{"Utf8NotInCp437Vanishes", "\xe2\x82\xac\xf0\x9f\x98\x80x", {"x"}},
        BytesCase{"Latin1BeforeAscii", "\xe9x", {"\x82", "x"}},
        BytesCase{"Latin1Pound", "\xa3", {"\x9c"}},
        BytesCase{"Latin1ControlVanishes", "\x85x", {"x"}},
        BytesCase{"OverlongSlashIsNoSlash", "\xc0\xafx", {"x"}}),
    [](const auto& param) { return std::string(param.param.name); });

// A lone ESC may start a sequence, so Next holds it until exactly kEscapeWait after it arrived.
// One millisecond before that nothing comes out; at the deadline Esc does and the deadline clears.
TEST(KeyDecoderTiming, LoneEscWaitsItsTimeThenIsEsc) {
  KeyDecoder decoder;
  decoder.Feed("\x1b", t0);
  EXPECT_EQ(decoder.Next(t0), "");
  ASSERT_TRUE(decoder.Deadline());
  EXPECT_EQ(*decoder.Deadline(), t0 + KeyDecoder::kEscapeWait);
  EXPECT_LE(KeyDecoder::kEscapeWait, 50ms);
  EXPECT_EQ(decoder.Next(t0 + KeyDecoder::kEscapeWait - 1ms), "");
  EXPECT_EQ(Name(decoder.Next(t0 + KeyDecoder::kEscapeWait)), "Esc");
  EXPECT_FALSE(decoder.Deadline());
}

// A piece of input and its arrival time as an offset from t0.
struct Chunk {
  std::string bytes;
  Clock::duration at;
};

// Input in timed pieces and the keys expected from all of it.
struct TimedCase {
  const char* name;
  std::vector<Chunk> chunks;
  std::vector<std::string> keys;  // all the keys, once every wait is over
};

void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

class TimedBytes : public ::testing::TestWithParam<TimedCase> {};

// Bytes arriving in pieces: asked after every piece and once more when all
// waits are over, the decoder gives exactly these keys.
TEST_P(TimedBytes, Decode) {
  const TimedCase& c = GetParam();
  KeyDecoder decoder;
  std::vector<std::string> keys;
  for (const Chunk& chunk : c.chunks) {
    decoder.Feed(chunk.bytes, t0 + chunk.at);
    // Draining at each piece's arrival time lets a late piece find its ESC already given out or
    // its unfinished sequence already dropped.
    for (const auto& k : Drain(decoder, t0 + chunk.at)) keys.push_back(k);
  }
  // One second after t0 is past every wait, so anything still held must come out or be dropped by
  // then.
  for (const auto& k : Drain(decoder, t0 + 1s)) keys.push_back(k);
  EXPECT_EQ(Names(keys), Names(c.keys));
  EXPECT_FALSE(decoder.Deadline());
}

// Pieces 3 to 20 ms apart still join into one key. A piece arriving 30 or 40 ms late finds an
// earlier ESC already given as Esc, an unfinished CSI dropped, or a lead byte already taken as
// Latin-1. Two ESCs at once give two Escs, and ESC O with nothing after it gives no key at all.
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
        TimedCase{"UnfinishedCsiVanishes", {{"\x1b[1;", 0ms}, {"A", 30ms}}, {"A"}},
        TimedCase{"UnfinishedSs3Vanishes", {{"\x1bO", 0ms}}, {}},
        TimedCase{"Utf8Split", {{"\xc3", 0ms}, {"\xa9", 5ms}}, {"\x82"}},
        TimedCase{"Latin1LeadAloneAfterWait", {{"\xe9", 0ms}}, {"\x82"}},
        TimedCase{"Utf8TailTooLateIsLatin1", {{"\xe9", 0ms}, {"\xa3", 30ms}}, {"\x82", "\x9c"}}),
    [](const auto& param) { return std::string(param.param.name); });

// A terminfo entry wins over a built-in sequence, and plain bytes keep their meaning.
TEST(KeyDecoderTerminfo, OverridesBuiltInsButNotPlainBytes) {
  // Without bindings, ESC [ 11 ~ gives F1, as in the rxvt and vt220 cases; this binding makes it
  // F9. The 0x7F and CR bindings are ignored, so those plain bytes keep their usual keys.
  KeyDecoder decoder({{"\x1b[11~", key::FunctionKey(9)}, {"\x7f", "\b"}, {"\r", key::Esc}});
  decoder.Feed("\x1b[11~\x7f\r", t0);
  EXPECT_EQ(Names(Drain(decoder, t0)), Names({key::FunctionKey(9), "\x7f", key::Enter}));
}

}  // namespace
}  // namespace cnf
