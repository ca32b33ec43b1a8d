#pragma once

#include <cstddef>
#include <cwchar>
#include <string_view>

namespace cnf {

// One character of the current locale's character set (LC_CTYPE) at the start of a text.
struct LocaleChar {
  std::size_t length = 1;  // its bytes: 1 for a NUL and for bytes that form no character
  char32_t c = 0;
  bool valid = false;  // false: the bytes form no character, or end inside one
};

// The one reader of the locale's multibyte characters: the first character of
// text, state carried from the one before; bytes that form no character give
// one invalid byte, and the state starts anew after them.
LocaleChar ReadLocaleChar(std::string_view text, std::mbstate_t& state);

}  // namespace cnf
