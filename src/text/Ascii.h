#pragma once

namespace cnf {

// Letter case as the program knows it: only a-z and A-Z are letters; every
// other byte, CP437's accented letters above 127 included, keeps its case.
constexpr bool IsAsciiLetter(unsigned char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}
constexpr bool IsAsciiDigit(unsigned char ch) { return ch >= '0' && ch <= '9'; }
constexpr char AsciiUpper(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// Every letter a-z of text in upper case, in place.
template <typename Text>
void UpperCaseLetters(Text& text) {
  for (char& ch : text) ch = AsciiUpper(ch);
}

}  // namespace cnf
