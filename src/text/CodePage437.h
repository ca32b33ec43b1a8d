#pragma once

#include <string>
#include <string_view>

namespace cnf {

// The Unicode character that code page 437 byte b stands for. Bytes 0-31 and
// 127 are the PC's glyphs (smileys, arrows, the house), as the screen shows them.
char32_t Cp437ToUnicode(unsigned char b);
// The CP437 byte for a Unicode character, or -1 when the code page lacks it.
// ASCII maps to itself (control characters included).
int UnicodeToCp437(char32_t c);
// Texts: bytes 128-255 become their UTF-8 characters; bytes below 128,
// control characters included, stay as they are (printer text, not screen glyphs).
std::string Cp437ToUtf8(std::string_view text);
// Appends the UTF-8 encoding of c.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace cnf
