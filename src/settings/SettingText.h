#pragma once

#include <string_view>

#include "text/Ascii.h"  // UpperCaseLetters, the case rule of settings values

namespace cnf {

// The rules settings values are trimmed and upper-cased by: only the blank
// (32) is trimmed, and only the letters a-z change case; CP437 bytes above 127
// stay as they are.
inline std::string_view TrimTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

inline std::string_view TrimLeadingBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

inline std::string_view TrimBlanks(std::string_view text) {
  return TrimLeadingBlanks(TrimTrailingBlanks(text));
}

}  // namespace cnf
