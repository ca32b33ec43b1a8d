/*
 * Puts each byte in one character class and tests typed bytes against a field's mask of classes.
 */
#include "text/CharacterClass.h"

#include "text/Ascii.h"

namespace cnf {

CharacterClass ClassOf(unsigned char ch) {
  if (ch == ' ') return kBlank;
  if (ch >= 128) return kHighCharacters;
  if (IsAsciiDigit(ch)) return kDigits;
  if (IsAsciiLetter(ch)) return kLetters;
  return kOtherPrintable;
}

bool MayBeTyped(int mask, unsigned char ch) {
  // ClassOf puts control bytes in kOtherPrintable, so the range test must come first.
  return ch >= 32 && ch != 127 && (mask & ClassOf(ch)) != 0;
}

}  // namespace cnf
