#include "text/CodePage437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace cnf {
namespace {

struct ConversionCase {
  const char* name;
  const char* locale;  // LC_CTYPE while it converts
  bool toCp437;
  Charset charset;
  Unconvertible policy;
  std::string text;
  std::string converted;
  std::size_t unconvertedAt;  // npos: every character converted
  std::size_t unconvertedLength;
  bool broken;
};

constexpr std::size_t kAll = std::string_view::npos;

// Each policy with the charsets its callers use: where the first character
// that could not be converted is, and what stands in its place.
TEST(Cp437Conversion, EachPolicyTreatsWhatCannotBeConvertedItsOwnWay) {
  const ConversionCase cases[] = {
      // lp's messages: '?' for a character the code page lacks and for each broken byte.
      {"Utf8Marks", "C", true, Charset::kUtf8, Unconvertible::kQuestionMark,
       "a\xC3\xA9\xE2\x82\xAC\xFF\xE2\x82", "a\x82????", 3, 3, false},
      // A paste: a byte that is no UTF-8 is Latin-1; what the code page lacks is byte 0.
      {"TerminalZeroes", "C", true, Charset::kUtf8OrLatin1, Unconvertible::kZeroByte,
       "\xE9t\xC3\xA9\xE2\x82\xAC\x01", std::string("\x82t\x82\0\x01", 5), 4, 3, false},
      // set: the first character without a CP437 form refuses the whole text.
      {"LocaleRefusesLacking", "C.UTF-8", true, Charset::kLocale, Unconvertible::kRefuse,
       "ok \xE2\x82\xAC more \xFF", "ok ", 3, 3, false},
      {"LocaleRefusesBroken", "C.UTF-8", true, Charset::kLocale, Unconvertible::kRefuse,
       "ok \xFF \xE2\x82\xAC", "ok ", 3, 1, true},
      // lp's page: every CP437 character has a UTF-8 form; bytes below 128 stay as they are.
      {"ToUtf8", "C", false, Charset::kUtf8, Unconvertible::kRefuse, "\x80 \x01\x7F\xFE\f",
       "\xC3\x87 \x01\x7F\xE2\x96\xA0\f", kAll, 0, false},
      // list and check in a locale that lacks a character: '?', and it is said.
      {"ToAsciiLocale", "C", false, Charset::kLocale, Unconvertible::kQuestionMark, "ab\x82\xC4z",
       "ab??z", 2, 1, false},
      {"ToUtf8Locale", "C.UTF-8", false, Charset::kLocale, Unconvertible::kRefuse, "caf\x82 \xC4",
       "caf\xC3\xA9 \xE2\x94\x80", kAll, 0, false},
  };
  const std::string old = std::setlocale(LC_CTYPE, nullptr);
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(std::setlocale(LC_CTYPE, c.locale));
    const Converted got =
        c.toCp437 ? ToCp437(c.text, c.charset, c.policy) : FromCp437(c.text, c.charset, c.policy);
    EXPECT_EQ(got.text, c.converted);
    EXPECT_EQ(got.unconvertedAt, c.unconvertedAt);
    EXPECT_EQ(got.Complete(), c.unconvertedAt == kAll);
    if (!got.Complete()) {
      EXPECT_EQ(got.unconvertedLength, c.unconvertedLength);
      EXPECT_EQ(got.broken, c.broken);
    }
  }
  std::setlocale(LC_CTYPE, old.c_str());
}

// A key's bytes may arrive apart: a UTF-8 character cut short waits for its
// rest, and once none can come its first byte is Latin-1.
TEST(Cp437Conversion, ATerminalsCharacterWaitsForItsRest) {
  EXPECT_EQ(TerminalCharToCp437("\xC3", true).length, 0u);
  const Cp437Char latin1 = TerminalCharToCp437("\xC3", false);
  EXPECT_EQ(latin1.length, 1u);
  EXPECT_EQ(latin1.byte, -1) << "A-tilde is not in code page 437";
  const Cp437Char whole = TerminalCharToCp437("\xC3\xA9!", true);
  EXPECT_EQ(whole.length, 2u);
  EXPECT_EQ(whole.byte, 0x82);
  EXPECT_EQ(TerminalCharToCp437("\xE9!", true).byte, 0x82) << "Latin-1 e-acute";
}

}  // namespace
}  // namespace cnf
