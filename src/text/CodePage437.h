#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cnf {

// The Unicode character that code page 437 byte b stands for. Bytes 0-31 and
// 127 are the PC's glyphs (smileys, arrows, the house), as the screen shows them.
char32_t Cp437ToUnicode(unsigned char b);
// The CP437 byte for a Unicode character, or -1 when the code page lacks it.
// ASCII maps to itself (control characters included).
int UnicodeToCp437(char32_t c);
// Appends the UTF-8 encoding of c.
void AppendUtf8(std::string& out, char32_t c);

// The character sets texts come in and go out in, beside code page 437.
enum class Charset {
  kUtf8,
  // As terminals send text: UTF-8, and each byte that starts no UTF-8
  // character as Latin-1 (a terminal in a Latin-1 locale); no byte is broken.
  // Written, it is UTF-8.
  kUtf8OrLatin1,
  // The multibyte characters of the C library's current locale (LC_CTYPE).
  kLocale,
};

// What a conversion does with what it cannot convert: a character the other
// side lacks, or a byte that forms no character of the source's charset.
enum class Unconvertible {
  kRefuse,        // the conversion stops there
  kQuestionMark,  // '?' in its place
  kZeroByte,      // byte 0 in its place, which no field takes
};

// A text converted, and the first character that could not be.
struct Converted {
  std::string text;  // with kRefuse, only what came before that character
  std::size_t unconvertedAt = std::string_view::npos;  // where it starts in the source
  std::size_t unconvertedLength = 0;
  bool broken = false;  // bytes that form no character, not a character the other side lacks
  bool Complete() const { return unconvertedAt == std::string_view::npos; }
};

// The one conversion between code page 437 and the charsets, both ways, with
// the policy for what cannot be converted as its argument. Bytes below 128
// are ASCII on both sides, control characters included (text, not the
// screen's glyphs).
Converted ToCp437(std::string_view text, Charset from, Unconvertible policy);
Converted FromCp437(std::string_view text, Charset to, Unconvertible policy);
// The UTF-8 form, which every CP437 text has.
std::string Cp437ToUtf8(std::string_view text);

// The first character of bytes a terminal sent (Charset::kUtf8OrLatin1): how
// many bytes it takes and its CP437 byte, -1 where the code page lacks it.
// While more bytes may still complete a UTF-8 character, length is 0.
struct Cp437Char {
  std::size_t length = 0;
  int byte = -1;
  bool broken = false;  // the bytes form no character (never from a terminal)
};
Cp437Char TerminalCharToCp437(std::string_view bytes, bool moreMayCome);

}  // namespace cnf
