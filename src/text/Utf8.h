#pragma once

#include <cstddef>
#include <string_view>

namespace cnf {

// What the bytes at the start of a text hold, read as UTF-8.
struct Utf8Char {
  enum class Kind {
    kCharacter,   // a whole character: c, length bytes
    kIncomplete,  // the text ends inside a character that may still come whole
    kInvalid,     // the first byte starts no character (length 1)
  };
  Kind kind = Kind::kInvalid;
  std::size_t length = 1;
  char32_t c = 0;
};

// The one UTF-8 decoder of the program. Stray continuation bytes, a missing
// continuation byte, overlong forms, surrogates and values above U+10FFFF are
// invalid; only the first byte is then taken, so the byte after it is read anew.
Utf8Char DecodeUtf8(std::string_view bytes);

}  // namespace cnf
