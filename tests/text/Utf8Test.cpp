/*
 * Checks that DecodeUtf8 reads only the first character of a byte string, reporting its kind, how
 * many bytes it takes and its code point. Each Utf8Case row becomes one instance of the
 * parameterized test, named after the row.
 */
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace cnf {
namespace {

using Kind = Utf8Char::Kind;

// length counts the bytes the first character takes; c is compared only when kind is kCharacter.
struct Utf8Case {
  const char* name;
  std::string bytes;
  Kind kind;
  std::size_t length;
  char32_t c;
};

// Lets gtest show a failing row by its name instead of its raw bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class DecodeUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(DecodeUtf8Test, ReadsTheFirstCharacter) {
  const Utf8Case& c = GetParam();
  const Utf8Char got = DecodeUtf8(c.bytes);
  EXPECT_EQ(got.kind, c.kind);
  // An incomplete read is checked by kind alone, so the row's length and code point are not
  // compared.
  if (c.kind == Kind::kIncomplete) return;
  EXPECT_EQ(got.length, c.length);
  if (c.kind == Kind::kCharacter) {
    EXPECT_EQ(static_cast<unsigned>(got.c), static_cast<unsigned>(c.c));
  }
}

// A lead byte followed by a byte that is not a continuation is invalid ("\xE2\x82x"), while the
// same lead byte with valid continuations that simply run out ("\xE2\x94") is incomplete. Every
// invalid row expects a length of 1, so a reader skips one byte and goes on.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeUtf8Test,
    ::testing::Values(Utf8Case{"Ascii", "Ab", Kind::kCharacter, 1, U'A'},
                      Utf8Case{"TwoBytes", "\xC3\xA9x", Kind::kCharacter, 2, U'\u00E9'},
                      Utf8Case{"ThreeBytes", "\xE2\x94\x80", Kind::kCharacter, 3, U'\u2500'},
                      Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", Kind::kCharacter, 4, U'\U0001F600'},
                      Utf8Case{"HighestCharacter", "\xF4\x8F\xBF\xBF", Kind::kCharacter, 4,
                               U'\U0010FFFF'},
                      Utf8Case{"MissingContinuation",
                               "\xC3"
                               "Abc",
                               Kind::kInvalid, 1, 0},
                      Utf8Case{"ContinuationMissingLater", "\xE2\x82x", Kind::kInvalid, 1, 0},
                      Utf8Case{"StrayContinuation", "\x80", Kind::kInvalid, 1, 0},
                      Utf8Case{"OverlongTwoBytes", "\xC0\x80", Kind::kInvalid, 1, 0},
                      Utf8Case{"OverlongThreeBytes", "\xE0\x80\x80", Kind::kInvalid, 1, 0},
                      Utf8Case{"OverlongFourBytes", "\xF0\x80\x80\x80", Kind::kInvalid, 1, 0},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", Kind::kInvalid, 1, 0},
                      Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", Kind::kInvalid, 1, 0},
                      Utf8Case{"NoSuchLead", "\xF8\x88\x80\x80\x80", Kind::kInvalid, 1, 0},
                      Utf8Case{"CutShort", "\xE2\x94", Kind::kIncomplete, 0, 0},
                      Utf8Case{"Empty", "", Kind::kIncomplete, 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace cnf
