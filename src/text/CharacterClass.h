#pragma once

namespace cnf {

// The classes of characters a field may take; a set of classes is their sum.
enum CharacterClass : int {
  kLetters = 1,          // a-z, A-Z
  kDigits = 2,           // 0-9
  kOtherPrintable = 4,   // 33-47, 58-64, 91-96, 123-126
  kHighCharacters = 16,  // 128-255
  kBlank = 32,
  kAllClasses = -1,
};

// The one class a printable byte belongs to.
CharacterClass ClassOf(unsigned char ch);
// Whether ch may be typed into a field that takes the classes in mask: never
// a control character (below 32, or 127), else when its class is in the mask.
bool MayBeTyped(int mask, unsigned char ch);

}  // namespace cnf
